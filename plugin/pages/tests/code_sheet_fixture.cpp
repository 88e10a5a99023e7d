/*
 * Sets up a test machine whose LPT1: port is routed over TCP to a loopback listener, then adds and
 * opens the "Receipt" printer on that port. It also wires a sheet context to a filled private
 * settings record and to that printer handle. RunCodeSheet hosts both Code pages on this one
 * context, and Received and NothingReceived report what the listener got. SetUp must run before
 * any other member, because it opens printer_ and fills context_. The destructor closes printer_
 * only if SetUp got as far as opening it.
 */
#include "pages/tests/code_sheet_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "automation/automation.h"
#include "core/sheet_protocol.h"
#include "core/tests/sheet_fixture.h"
#include "machine/machine.h"
#include "pages/code_1d_page.h"
#include "pages/code_2d_page.h"
#include "printing/raw_job.h"
#include "text/message_texts.h"

CodeSheetTest::CodeSheetTest(const vwin::testing::MachineSpec& spec)
    : PageSheetTest(spec), listener_(std::make_unique<vwin::spooler::testing::LoopbackListener>()) {}

CodeSheetTest::~CodeSheetTest() {
  if (printer_) ClosePrinter(printer_);
}

void CodeSheetTest::SetUp() {
  Start();
  vwin::MachineConfig config = vwin::machine().config();
  // The listener picked its port when it was constructed, so the port is known here. reattach
  // makes the machine read the rewritten ini before AddReceiptPrinter adds a printer on LPT1:.
  config.port_devices["LPT1:"] = "tcp:127.0.0.1:" + std::to_string(listener_->port());
  std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << vwin::format_machine_ini(config);
  machine_.reattach(vwin::process_bitness());
  HANDLE added = nullptr;
  AddReceiptPrinter(machine_, u"LPT1:", &added);
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &printer_, &defaults));

  FillDefaults(record_);
  uiParam_.cbSize = sizeof(uiParam_);
  // Both pages get the same context pointer, so whatever one page writes through pOEMDM lands in
  // record_ and is seen by the other page.
  uiParam_.pOEMDM = &record_;
  cuiParam_.cbSize = sizeof(cuiParam_);
  cuiParam_.hPrinter = printer_;
  context_.uiParam = &uiParam_;
  context_.cuiParam = &cuiParam_;
  context_.hComPropSheet = HostSheetHandle();
  context_.pfnComPropSheet = HostCallback;
}

INT_PTR CodeSheetTest::RunCodeSheet(int start, std::vector<Step> steps) {
  LoadCode1DTexts();
  LoadCode2DTexts();
  LoadDocumentSheetMessages();
  const auto context = reinterpret_cast<LPARAM>(&context_);
  // Putting the tab click first makes every given step run with the 2D page in front. Any other
  // start value adds no step.
  if (start == k2DTab) steps.insert(steps.begin(), [] { ClickTab(k2DTab); });
  return RunSheet({DescribePage(IDD_1DCODE, Code1DPageTitle(), Code1DPageProc, context),
                   DescribePage(IDD_2DCODE, Code2DPageTitle(), Code2DPageProc, context)},
                  u"Receipt Printing Preferences", std::move(steps));
}

std::string CodeSheetTest::Received() {
  return listener_->first_connection();
}

bool CodeSheetTest::NothingReceived() {
  const std::string marker = "marker";
  RawJob job;
  // The marker can only be the whole first connection if no earlier job connected. Otherwise
  // Received would return that earlier job's bytes and the comparison would fail.
  const bool sent =
      job.begin(printer_, u"marker") && job.write(marker.data(), static_cast<DWORD>(marker.size())) && job.end();
  return sent && Received() == marker;
}

void CodeSheetTest::Enter(int id, std::u16string_view text) {
  ReplaceText(id, text);
  vwin::user::sim::press(VK_TAB);
}
