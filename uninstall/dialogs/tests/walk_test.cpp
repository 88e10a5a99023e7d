// Sessions that remove some entries: the order of the log, what stays listed, the restart answered Yes
// or No, objects in use (a monitor by another printer's port, a driver by another queue), a monitor
// DLL that another monitor still uses, the USB monitor with the setup program's records.
#include <gtest/gtest.h>

#include <fstream>

#include "system/system.h"
#include "uninstall_run.h"
#include "winreg.h"
#include "winspool.h"
#include "winuser_shutdown.h"

namespace uninstall_test {
namespace {

using setup_config::testing::machine_spec;

// The first field of the one device that the USB test connects through ConnectUsb.
constexpr WORD kVendorDriverProduct = 0x1001;

// Opens the key for reading in the 64-bit registry view and closes it at once, so any failure to
// open counts as absent, not only a missing key.
bool MachineKeyExists(const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The lines of a script that waits for the walk to end after the restart prompt's answer.
std::string AnswerRestart(const char* button) {
  // The prompt is found by the title text of the language file, so the script follows the
  // machine's language. Both waits allow 600000 ms.
  return "wait window " + Quoted(UninstallText("Reboot", "Title")) + " 600000\nclick " + button +
         "\nwait enabled IDCANCEL 600000\n";
}

// Builds one script line that names the log list's items in order. For example, {"A", "B"} gives
// `expect items 1008 "A" "B"` and a newline.
std::string ExpectLog(const std::vector<std::string>& lines) {
  std::string line = "expect items 1008";
  for (const std::string& text : lines) line += " " + Quoted(text);
  return line + "\n";
}

// On a 64-bit machine with the USB install, the log must read: the selection prompt, the printer
// and its driver deleted, the USB monitor deleted, then the prompt again. Yes at the restart
// prompt must leave exactly one restart request.
TEST(PruvexWalk, ThePrinterAndTheUsbMonitorGoTheRestRemainsAndYesRestarts) {
  WizardMachine machine(machine_spec("7", vwin::Arch::x64));
  machine.ConnectUsb({{kVendorDriverProduct, 0, "RKT-50"}});
  InstallWithScript(machine, "install-usb.txt");
  machine.Attach(vwin::Bitness::b64);
  ASSERT_TRUE(MachineKeyExists("SOFTWARE\\VELTRAN\\PORTNAME"));
  ASSERT_TRUE(std::filesystem::exists(machine.host(u"C:\\Windows\\System32\\KVUSBMON.DLL")));

  const std::string printer = "RKT-50(U) 1";
  const WizardRun run = RunUninstaller(
      machine, "window \"Uninstall\"\n" + CheckEntries({printer, "KVUSB Port"}) + "click 1002\n" +
                   AnswerRestart("IDOK") + R"(expect items 1010 "KVUSB Language Monitor" "KVPrint"
expect enabled 1002
expect enabled 1012
expect enabled 1010
)" +
                   ExpectLog({UninstallMessage("IDS_SELECTPRN1"), UninstallMessage("IDS_DELETING2", printer),
                              UninstallMessage("IDS_SUCCESS", printer), UninstallMessage("IDS_DRVDELETING", printer),
                              UninstallMessage("IDS_DRV_SUCCESS"), UninstallMessage("IDS_DELETING1", "KVUSB Port"),
                              UninstallMessage("IDS_SUCCESS", "KVUSB Port"), UninstallMessage("IDS_SELECTPRN1")}) +
                   "click IDCANCEL\n");
  // The run's log is streamed with a failure, so a script that stopped early shows where it
  // stopped.
  EXPECT_EQ(run.exitCode, 0) << run.log;

  machine.Attach(vwin::Bitness::b64);
  EXPECT_TRUE(PrinterNames().empty());
  EXPECT_TRUE(DriverNames().empty());
  // The USB monitor's records go with it; the record of the printer's port stays.
  EXPECT_FALSE(MachineKeyExists("SOFTWARE\\VELTRAN\\PORTNAME"));
  // PRINTERPORT is not one of the two keys that RemoveMonitor deletes for a monitor whose name
  // contains "USB" (INSTALLPRINTER and PORTNAME).
  EXPECT_TRUE(MachineKeyExists("SOFTWARE\\VELTRAN\\PRINTERPORT"));
  EXPECT_FALSE(MachineKeyExists("SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\KVUSB Port"));
  EXPECT_FALSE(std::filesystem::exists(machine.host(u"C:\\Windows\\System32\\KVUSBMON.DLL")));
  EXPECT_TRUE(std::filesystem::exists(machine.host(u"C:\\Windows\\System32\\KVLMON.DLL")));
  const auto restarts = vwin::restart_requests(machine.root());
  ASSERT_EQ(restarts.size(), 1u);
  // Only the reboot bit is compared, so other flags in the request do not matter.
  EXPECT_EQ(restarts[0].flags & EWX_REBOOT, static_cast<UINT>(EWX_REBOOT));
}

// A queue of the maker's driver on a USB port of the system's USB monitor, as a printer-class install
// leaves it.
void AddClassUsbPrinter(const char* name, const char* driver) {
  // The port "USB001" contains "USB00", so RemovePrinter runs RemoveMakerInfFiles for this queue
  // before it checks for jobs.
  PRINTER_INFO_2A printer{};
  printer.pPrinterName = const_cast<char*>(name);
  printer.pPortName = const_cast<char*>("USB001");
  printer.pDriverName = const_cast<char*>(driver);
  printer.pPrintProcessor = const_cast<char*>("winprint");
  printer.pDatatype = const_cast<char*>("RAW");
  HANDLE added = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
}

// oem7.inf names the quoted printer in a section the uninstaller counts as the maker's, so it goes
// with its PNF. oem8.inf names the printer only in another section, so InfBelongsToMaker finds
// nothing and both of its files stay.
TEST(PruvexWalk, AUsbPortPrinterTakesTheMakersInfFilesAndLeavesAnotherVendors) {
  WizardMachine machine(machine_spec("7", vwin::Arch::x64));
  machine.ConnectUsb({{kVendorDriverProduct, 0, "RKT-50"}});
  InstallWithScript(machine, "install-usb.txt");
  machine.Attach(vwin::Bitness::b64);
  const std::string printer = "RKT-50 Class";
  // The class queue uses the first driver the install left, so IsMakerPrinter lists it and
  // CheckEntries can select it.
  AddClassUsbPrinter(printer.c_str(), DriverNames().at(0).c_str());
  const auto inf = machine.host(u"C:\\Windows\\inf");
  std::filesystem::create_directories(inf);
  std::ofstream(inf / "oem7.inf") << "[Version]\r\nSignature=\"$Windows NT$\"\r\n[VELTRAN.NTamd64]\r\n\"" << printer
                                  << "\"=KVPRINTER,USBPRINT\\VeltranRKT-50F1C2\r\n";
  std::ofstream(inf / "oem7.PNF") << "compiled";
  std::ofstream(inf / "oem8.inf") << "[Acme]\r\n\"" << printer << "\"=ACME,USBPRINT\\Acme\r\n";
  std::ofstream(inf / "oem8.PNF") << "compiled";

  // Cancel at the restart prompt. Afterwards only the queue the setup program made may remain.
  const WizardRun run = RunUninstaller(machine, "window \"Uninstall\"\n" + CheckEntries({printer}) + "click 1002\n" +
                                                    AnswerRestart("IDCANCEL") + "click IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  machine.Attach(vwin::Bitness::b64);
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"RKT-50(U) 1"});
  EXPECT_FALSE(std::filesystem::exists(inf / "oem7.inf"));
  EXPECT_FALSE(std::filesystem::exists(inf / "oem7.PNF"));
  EXPECT_TRUE(std::filesystem::exists(inf / "oem8.inf"));
  EXPECT_TRUE(std::filesystem::exists(inf / "oem8.PNF"));
}

// A second queue of the same driver on the same serial port, and another vendor's monitor that uses the
// maker's monitor DLL.
void AddKitchenPrinterAndAcmeMonitor(const std::string& printer) {
  // Copies the installed printer's level-2 record into a second queue named "Kitchen". The size
  // query comes first so the buffer can hold the strings the structure points into.
  HANDLE handle = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<char*>(printer.c_str()), &handle, nullptr));
  DWORD needed = 0;
  GetPrinterA(handle, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterA(handle, 2, buffer.data(), needed, &needed));
  ClosePrinter(handle);
  // The copy keeps pointers into `buffer`, which lives until after AddPrinterA returns.
  PRINTER_INFO_2A kitchen = *reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
  kitchen.pPrinterName = const_cast<char*>("Kitchen");
  // The share name, DEVMODE and security descriptor of the copied queue are not carried over to
  // the new one.
  kitchen.pShareName = nullptr;
  kitchen.pDevMode = nullptr;
  kitchen.pSecurityDescriptor = nullptr;
  HANDLE added = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&kitchen));
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
  // Adds a second monitor whose DLL is KVPORT.DLL; its null environment means the default one.
  MONITOR_INFO_2A acme{const_cast<char*>("Acme Serial"), nullptr, const_cast<char*>("KVPORT.DLL")};
  ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&acme)));
}

// On 32-bit XP with the serial install, the first session deletes the queue. The driver stays
// because Kitchen uses it, and the serial monitor stays because Kitchen's port uses it. Cancel at
// the prompt leaves no restart request.
TEST(PruvexWalk, WhatAnotherPrinterOrMonitorStillUsesStays) {
  WizardMachine machine(machine_spec("xp", vwin::Arch::x86));
  InstallWithScript(machine, "install-serial.txt");
  machine.Refresh();
  const std::string printer = PrinterNames().at(0);
  AddKitchenPrinterAndAcmeMonitor(printer);
  const auto kvport = machine.host(u"C:\\WINDOWS\\system32\\KVPORT.DLL");
  ASSERT_TRUE(std::filesystem::exists(kvport));

  // First the printer and the serial monitor: Kitchen keeps the driver and the monitor's port in use.
  WizardRun run = RunUninstaller(
      machine, "window \"Uninstall\"\n" + CheckEntries({printer, "KVCOM Port"}) + "click 1002\n" +
                   AnswerRestart("IDCANCEL") +
                   ExpectLog({UninstallMessage("IDS_SELECTPRN1"), UninstallMessage("IDS_DELETING2", printer),
                              UninstallMessage("IDS_SUCCESS", printer), UninstallMessage("IDS_DRVDELETING", printer),
                              UninstallMessage("IDS_ERR_DRVUSING"), UninstallMessage("IDS_DELETING1", "KVCOM Port"),
                              UninstallMessage("IDS_USING", "KVCOM Port"), UninstallMessage("IDS_SELECTPRN1")}) +
                   "expect items 1010 \"Kitchen\" \"KVCOM Port\"\nclick IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  machine.Refresh();
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"Kitchen"});
  EXPECT_TRUE(vwin::restart_requests(machine.root()).empty());

  // Then everything: the monitor goes, its DLL stays for the other vendor's monitor that uses it.
  run = RunUninstaller(machine, "window \"Uninstall\"\nclick 1012\nclick 1002\n" + AnswerRestart("IDCANCEL") +
                                    "expect count 1010 0\nclick IDCANCEL\n");
  // In the second session all entries are removed. KVPORT.DLL must stay because
  // MonitorDllStillRegistered finds the added monitor naming it, while KVPORTUI.DLL must go.
  EXPECT_EQ(run.exitCode, 0) << run.log;
  machine.Refresh();
  EXPECT_TRUE(PrinterNames().empty());
  EXPECT_TRUE(DriverNames().empty());
  const auto monitors = MonitorNames();
  EXPECT_EQ(std::count(monitors.begin(), monitors.end(), "KVCOM Port"), 0);
  EXPECT_EQ(std::count(monitors.begin(), monitors.end(), "Acme Serial"), 1);
  EXPECT_TRUE(std::filesystem::exists(kvport));
  EXPECT_FALSE(std::filesystem::exists(machine.host(u"C:\\WINDOWS\\system32\\KVPORTUI.DLL")));
}

// On a 2012 machine with the network install, clicking with nothing checked logs only the
// selection prompt twice. It shows no restart prompt and keeps the one network queue.
TEST(PruvexWalk, NothingCheckedRemovesNothingAndOffersNoRestart) {
  WizardMachine machine(machine_spec("2012", vwin::Arch::x64));
  InstallWithScript(machine, "install-network.txt");
  const WizardRun run =
      RunUninstaller(machine, R"S(window "Uninstall"
click 1002
wait enabled IDCANCEL 600000
expect items 1010 "RKT-50(E)" "KVPrint"
expect no window )S" + Quoted(UninstallText("Reboot", "Title")) +
                                  "\n" +
                                  ExpectLog({UninstallMessage("IDS_SELECTPRN1"), UninstallMessage("IDS_SELECTPRN1")}) +
                                  "click IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  machine.Refresh();
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"RKT-50(E)"});
  EXPECT_TRUE(vwin::restart_requests(machine.root()).empty());
}

}  // namespace
}  // namespace uninstall_test
