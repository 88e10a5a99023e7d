// The 1D and 2D Code pages end to end: the built plug-in loaded by the host from the installed driver into
// the document sheet of a printer whose port reaches a loopback listener; a person prints the worked test
// symbols and the printer's port receives them byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "automation/automation.h"
#include "host/install/driver_install.h"
#include "host/sheets/printer_sheets.h"
#include "host_test_support.h"
#include "loopback_listener.h"
#include "machine/machine.h"
#include "plugin/code_1d_page_ids.h"
#include "plugin/code_2d_page_ids.h"
#include "prsht.h"
#include "winspool.h"

namespace vwin::host::testing {
namespace {

constexpr const char16_t* kBarcodePrinter = u"Barcode Printer";
constexpr int k1DCodeTab = 5;  // after the host's two pages and Main, Water Mark, Operation
constexpr int k2DCodeTab = 6;

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

class BarcodePagesEndToEndTest : public HostTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(HOST_TEST_PACKAGE_DIR) / "Wvx3364UI.dll"));
    const InstallReport report = install_driver_by_hand(HOST_TEST_PACKAGE_DIR);
    ASSERT_TRUE(report.ok) << report.error;
    MachineConfig config = machine().config();
    config.port_devices["LPT1:"] = "tcp:127.0.0.1:" + std::to_string(listener_.port());
    std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << format_machine_ini(config);
    machine_.reattach(process_bitness());
    std::u16string name = kBarcodePrinter, driver = kDriverName, port = u"LPT1:", processor = u"winprint";
    PRINTER_INFO_2W info{};
    info.pPrinterName = name.data();
    info.pDriverName = driver.data();
    info.pPortName = port.data();
    info.pPrintProcessor = processor.data();
    const HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(added, nullptr);
    ClosePrinter(added);
  }

  // Opens the printer's preferences on the page at `tab`, runs the person's steps there, then cancels.
  static void on_page(int tab, std::vector<std::function<void()>> steps) {
    steps.insert(steps.begin(), [tab] { click_tab(tab); });
    steps.push_back([] { click_button(IDCANCEL); });
    SheetOutcome outcome;
    run_with_steps(
        [&] {
          outcome = show_printer_sheet({kBarcodePrinter, SheetKind::preferences, nullptr});
        },
        std::move(steps));
    EXPECT_EQ(outcome.error, "");
  }
  static HWND page_item(int id) { return GetDlgItem(PropSheet_GetCurrentPageHwnd(active_sheet()), id); }

  spooler::testing::LoopbackListener listener_;
};

const std::string kTrailer = bytes({0x00, 0x0A, 0x1D, 0x56, 0x42, 0x00});

TEST_F(BarcodePagesEndToEndTest, The1DCodePagePrintsTheUpcASymbolOfTheFirstFont) {
  on_page(k1DCodeTab, {[] { user::sim::click(page_item(IDC_1DCODE_PRINT)); }});
  EXPECT_EQ(listener_.first_connection(),
            bytes({0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00, 0x1D, 0x77, 0x03, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, 0x00}) +
                "123456789012" + kTrailer);
  EXPECT_TRUE(user::shown_message_boxes().empty());
}

TEST_F(BarcodePagesEndToEndTest, The2DCodePagePrintsAQrSymbol) {
  on_page(k2DCodeTab, {[] { EXPECT_TRUE(user::sim::select_item(page_item(IDC_2DCODE_TYPE), u"QR Code")); },
                       [] { user::sim::click(page_item(IDC_2DCODE_PRINT)); }});
  EXPECT_EQ(
      listener_.first_connection(),
      bytes({0x1D, 0x6F, 0x00, 0x03, 0x00, 0x01, 0x1D, 0x6B, 0x0B, 0x4D, 0x41, 0x2C}) + "01234567890123" + kTrailer);
}

}  // namespace
}  // namespace vwin::host::testing
