/*
 * Builds the machine the Utility page tests run on, and gives the steps their view of the spooler
 * and of the page's list. The constructor starts the machine, rewrites machine.ini so LPT1:
 * reaches the loopback listener's port, and reattaches. It then adds the receipt printer and fills
 * the sheet context the page receives through its LPARAM. MakeStandardUser rewrites the same ini
 * with administrator rights off and reattaches, so it changes only the runs that follow it. The
 * printer handle is static so the static helpers used inside steps can reach it; the destructor
 * closes it and nulls it.
 */
#include "pages/tests/utility_sheet_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/sheet_protocol.h"
#include "core/tests/sheet_fixture.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "pages/utility_page.h"
#include "text/message_texts.h"

HANDLE UtilitySheetTest::printer_ = nullptr;

UtilitySheetTest::UtilitySheetTest(const vwin::testing::MachineSpec& spec)
    : PageSheetTest(spec), listener_(std::make_unique<vwin::spooler::testing::LoopbackListener>()) {
  Start();
  vwin::MachineConfig config = vwin::machine().config();
  config.port_devices["LPT1:"] = "tcp:127.0.0.1:" + std::to_string(listener_->port());
  std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << vwin::format_machine_ini(config);
  machine_.reattach(vwin::process_bitness());
  AddReceiptPrinter(machine_, u"LPT1:", &printer_);
  cuiParam_.cbSize = sizeof(cuiParam_);
  cuiParam_.hPrinter = printer_;
  context_.hComPropSheet = HostSheetHandle();
  context_.pfnComPropSheet = HostCallback;
  context_.cuiParam = &cuiParam_;
  // The value the host expects back in the CPSFUNC_SET_RESULT call when OK applies.
  context_.lastPage = 0x77;
}

UtilitySheetTest::~UtilitySheetTest() {
  if (printer_) ClosePrinter(printer_);
  printer_ = nullptr;
}

INT_PTR UtilitySheetTest::RunUtilitySheet(std::vector<Step> steps) {
  LoadUtilityTexts();
  LoadDeviceSheetMessages();
  return RunSheet({DescribePage(IDD_UTILITY, UtilityPageTitle(), UtilityPageProc, reinterpret_cast<LPARAM>(&context_))},
                  u"Receipt Properties", std::move(steps));
}

void UtilitySheetTest::MakeStandardUser() {
  vwin::MachineConfig config = vwin::machine().config();
  config.administrator = false;
  std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << vwin::format_machine_ini(config);
  machine_.reattach(vwin::process_bitness());
}

void UtilitySheetTest::AddSpoolerForm(const std::u16string& name, LONG width, LONG height) {
  // FORM_INFO_1W takes a non-const name pointer, so the form is built on a writable copy.
  std::u16string copy = name;
  // Flags 0 makes a user form, and the imageable area covers the whole sheet.
  FORM_INFO_1W form{0, copy.data(), SIZEL{width, height}, RECTL{0, 0, width, height}};
  ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form))) << GetLastError();
}

std::vector<UtilitySheetTest::ShownForm> UtilitySheetTest::DriverFormsInSpooler() {
  DWORD needed = 0, returned = 0;
  // The first call only measures: with no buffer, it fails and sets `needed` to the byte count,
  // strings included.
  EnumFormsW(printer_, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed, 0);
  EXPECT_TRUE(EnumFormsW(printer_, 1, buffer.data(), needed, &needed, &returned));
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  std::vector<ShownForm> shown;
  for (DWORD i = 0; i < returned; ++i) {
    const std::u16string name = forms[i].pName;
    // The match is anywhere in the name: "My Custom Paper-Ticket" counts, while "Envelope Custom"
    // does not.
    if (name.find(u"Custom Paper-") == std::u16string::npos) continue;
    shown.push_back(ShownForm{name, forms[i].Size.cx, forms[i].Size.cy, forms[i].Flags, forms[i].ImageableArea});
  }
  return shown;
}

std::vector<std::u16string> UtilitySheetTest::ListedForms() {
  const HWND list = PageItem(IDC_UTILITY_FORM_LIST);
  std::vector<std::u16string> names;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[64] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    names.emplace_back(text);
  }
  return names;
}

std::u16string UtilitySheetTest::SelectedForm() {
  const HWND list = PageItem(IDC_UTILITY_FORM_LIST);
  const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  // With no selection, the result is an empty string.
  if (index == LB_ERR) return {};
  WCHAR text[64] = {};
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

void UtilitySheetTest::ActivateControlFontButton() {
  const HWND button = PageItem(IDC_UTILITY_CONTROL_FONT);
  // The hidden button cannot be clicked, so its BN_CLICKED command goes straight to its parent, as
  // a click would send it.
  SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(IDC_UTILITY_CONTROL_FONT, BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}
