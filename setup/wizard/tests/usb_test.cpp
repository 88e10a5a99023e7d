// USB installations with printers connected: the USB id question of advanced mode, the printer-class
// path of the package's USB mode and its refusal of a vendor-driver printer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "winspool.h"
#include "wizard_run.h"

namespace wizard_test {
namespace {

using setup_config::testing::machine_spec;

constexpr char kSeries64[] = "DRVCONFIG\\setup_receipt_64.ini";
// Product ids of a printer that needs the vendor driver and of a printer-class printer, as the
// tests name them.
constexpr WORD kVendorDriverProduct = 0x1001;
constexpr WORD kPrinterClassProduct = 0x0005;

// The whole file as bytes; a file that was never written gives an empty string.
std::string Bytes(const std::filesystem::path& path) {
  std::stringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

bool PrinterExists(const char* name) {
  HANDLE printer = nullptr;
  // OpenPrinterA takes a non-const name, hence the cast. The handle is closed at once, because
  // only whether it opens matters.
  if (!OpenPrinterA(const_cast<char*>(name), &printer, nullptr)) return false;
  ClosePrinter(printer);
  return true;
}

TEST(DrivaneUsb, AdvancedModeOffersToMatchThePrintersUsbIdToThePort) {
  WizardMachine machine;
  machine.set_key(kSeries64, "RKT-50.PORT", "AdvancedSetup", "1");
  // One printer with product 0x1001 and USB id 0. Its port USB001 writes into usb1.bin.
  machine.ConnectUsb({{kVendorDriverProduct, 0, "RKT-50"}});
  const WizardRun run = machine.Run(R"(window "Drivane"
check 1057
click IDOK
click IDOK
check 1067
click IDOK
select 1049 "USB_RKT-50_2"
answer Yes
click IDOK
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  const auto boxes = run.MessageBoxes();
  // First the question whether to change the printer's USB id, which the script answers Yes, then
  // the notice to restart the printer.
  ASSERT_EQ(boxes.size(), 2u) << run.log;
  EXPECT_EQ(boxes[0], SetupText("Message", "IDS_INF_CHANGEID")) << run.log;
  EXPECT_EQ(boxes[1], SetupText("Message", "IDS_INF_USBRESTART"));
  // The set-id command with the id of port 2.
  const std::string sent = Bytes(machine.root() / "usb1.bin");
  // Of the 10 bytes, 4 and 5 are left uncompared.
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent.substr(0, 4), "\x1bsBE");
  EXPECT_EQ(sent.substr(6, 3), "\x1dI ");
  EXPECT_EQ(sent[9], 1);
  machine.Refresh();
  // The printer is named after port 2, the one chosen in the script.
  EXPECT_TRUE(PrinterExists("RKT-50(U) 2"));
}

TEST(DrivaneUsb, ThePrinterClassModeRefusesAVendorDriverPrinter) {
  WizardMachine machine;
  machine.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "SupportedUSBMODE", "1");
  machine.ConnectUsb({{kVendorDriverProduct, 0, "RKT-50"}});
  // After the error is answered with OK, the wizard stays on the port page and is cancelled there.
  const WizardRun run = machine.Run(R"(window "Drivane"
check 1057
click IDOK
click IDOK
click IDOK
answer OK
click IDOK
expect visible 1049
click IDCANCEL
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{SetupText("Message", "IDS_ERR_CLASSPRINTERIDERROR")});
  // No log line names the package's installer, so it never started.
  EXPECT_EQ(run.log.find("Install.exe"), std::string::npos) << run.log;
  machine.Refresh();
  EXPECT_FALSE(PrinterExists("RKT-50(U) 1"));
}

TEST(DrivaneUsb, APrinterClassPrinterOn81IsHandedToThePackagesInstaller) {
  WizardMachine machine(machine_spec("8.1", vwin::Arch::x64));
  machine.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "SupportedUSBMODE", "0");
  machine.ConnectUsb({{kPrinterClassProduct, 0, "RKT-50"}});
  const WizardRun run = machine.Run(R"(window "Drivane"
check 1057
click IDOK
check 1046
click IDOK
click IDOK
click IDOK
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.MessageBoxes().empty()) << run.log;
  // The package's installer gets the INF of the 64-bit driver, the printer-class hardware id and
  // the printer name as its arguments.
  EXPECT_NE(
      run.log.find("shell opened C:\\Drivane\\USBDRV\\USBDriver_x64\\Install.exe (started with [\"3\" "
                   "\"C:\\Drivane\\W64\\KVPrinter64.inf\" \"USBPRINT\\VeltranRKT-50F1C2\" \"0\" \"RKT-50(U)1\"])"),
      std::string::npos)
      << run.log;
}

}  // namespace
}  // namespace wizard_test
