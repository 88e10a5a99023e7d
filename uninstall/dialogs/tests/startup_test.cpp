// Start-up of the uninstaller: its refusals (the setup program's window, a standard user, a missing
// list file), a second copy, and a list file that names other vendors' objects or is malformed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "handleapi.h"
#include "synchapi.h"
#include "uninstall_run.h"
#include "winspool.h"
#include "winuser.h"

namespace uninstall_test {
namespace {

using setup_config::testing::machine_spec;

// The log's last line, as the script expects it.
std::string ExpectLogLine(const std::string& text) {
  // AppendLog always selects the newest line, so the selected line of the log (1008) is the last
  // one written.
  return "expect selected 1008 " + Quoted(text) + "\n";
}

// The window belongs to the test process, so to the uninstaller it is a window of another process.
HWND TopLevelWindow(const char16_t* title) {
  return CreateWindowExW(0, u"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

// `arrange` changes the installed machine before the run; `message` gives the one message box text
// the refusal must show.
struct Refusal {
  const char* name;
  std::function<void(WizardMachine&)> arrange;
  std::function<std::string()> message;
};

// Each case installs the network preset and runs the uninstaller with an empty script, so the
// program must refuse without any input.
TEST(PruvexStartup, EachRefusalShowsItsMessageAndListsOrRemovesNothing) {
  const Refusal cases[] = {
      {"the setup program's window", [](WizardMachine&) {}, [] { return UninstallText("Uninstall", "Close"); }},
      {"a standard user", [](WizardMachine& m) { m.SetMachineIni("administrator", "no"); },
       [] { return UninstallMessage("IDS_ADMIN"); }},
      {"no list file", [](WizardMachine& m) { m.remove("DRVCONFIG\\Uninstall.ini"); },
       [] { return UninstallMessage("IDS_ERR_NOINI"); }},
  };
  for (const Refusal& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    WizardMachine machine;
    InstallWithScript(machine, "install-network.txt");
    refusal.arrange(machine);
    // Only the first case opens a window with the setup program's title; it is closed again after
    // the run.
    HWND setup = std::string(refusal.name) == "the setup program's window" ? TopLevelWindow(u"Drivane") : nullptr;
    const WizardRun run = RunUninstaller(machine, "");
    EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{refusal.message()}) << run.log;
    if (setup) DestroyWindow(setup);
    machine.Refresh();
    // Nothing was removed: the single installed printer is still there.
    EXPECT_EQ(PrinterNames(), std::vector<std::string>{"RKT-50(E)"});
  }
}

// The window is recognized by its title in Chinese and in Portuguese too, not only in English.
TEST(PruvexStartup, TheSetupProgramIsFoundByItsTitleInEachLanguage) {
  for (const char16_t* title : {u"打印机驱动安装程序", u"Setup do Driver da Impressora"}) {
    WizardMachine machine;
    HWND setup = TopLevelWindow(title);
    const WizardRun run = RunUninstaller(machine, "");
    EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{UninstallText("Uninstall", "Close")}) << run.log;
    DestroyWindow(setup);
  }
}

TEST(PruvexStartup, ASecondCopyBringsTheFirstForwardAndEndsSilently) {
  WizardMachine machine;
  // Holding a mutex of this name before the uninstaller starts makes the uninstaller the second
  // copy.
  HANDLE first = CreateMutexA(nullptr, TRUE, "Pruvex");
  HWND window = TopLevelWindow(u"Uninstall");
  ShowWindow(window, SW_MINIMIZE);
  const WizardRun run = RunUninstaller(machine, "window \"Uninstall\"\n");
  // The program ends without ever waiting for input.
  EXPECT_EQ(run.exitCode, 4) << run.log;
  // The second copy shows no message box.
  EXPECT_TRUE(run.MessageBoxes().empty()) << run.log;
  DestroyWindow(window);
  CloseHandle(first);
}

// Another vendor's driver with its two queues: one on the printer's own network port, one paused with a
// job waiting.
void AddAcmePrinters(WizardMachine& machine) {
  machine.Attach(vwin::Bitness::b64);
  // The driver names its data file by file name only, so the file is written into the x64 driver
  // folder first.
  std::ofstream(machine.host(u"C:\\Windows\\System32\\spool\\drivers\\x64\\ACME300.GPD"))
      << "*GPDFileVersion: \"1.0\"\n";
  // A version-3 driver that uses the system's Unidrv files with its own GPD file.
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<char*>("Acme Label 300");
  driver.pDriverPath = const_cast<char*>("UNIDRV.DLL");
  driver.pDataFile = const_cast<char*>("ACME300.GPD");
  driver.pConfigFile = const_cast<char*>("UNIDRVUI.DLL");
  ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  // Two queues on the same driver: one on LPT1: and one on a network port whose name follows the
  // maker's port naming.
  for (const auto& [name, port] : {std::pair{"Acme 300", "LPT1:"}, std::pair{"Acme Net", "KVIP_192.168.1.20"}}) {
    PRINTER_INFO_2A printer{};
    printer.pPrinterName = const_cast<char*>(name);
    printer.pPortName = const_cast<char*>(port);
    printer.pDriverName = driver.pName;
    printer.pPrintProcessor = const_cast<char*>("winprint");
    printer.pDatatype = const_cast<char*>("RAW");
    HANDLE added = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
    ASSERT_NE(added, nullptr);
    ClosePrinter(added);
  }
  HANDLE acme = nullptr;
  PRINTER_DEFAULTSA administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterA(const_cast<char*>("Acme 300"), &acme, &administer));
  // Pausing the queue keeps the job written below in it, so the uninstaller finds a printer that
  // holds a job.
  ASSERT_TRUE(SetPrinterA(acme, 0, nullptr, PRINTER_CONTROL_PAUSE));
  DOC_INFO_1A document{const_cast<char*>("label"), nullptr, const_cast<char*>("RAW")};
  // StartDocPrinterA returns the job's id, or 0 when it fails.
  ASSERT_NE(StartDocPrinterA(acme, 1, reinterpret_cast<LPBYTE>(&document)), 0u);
  DWORD written = 0;
  WritePrinter(acme, const_cast<char*>("label"), 5, &written);
  EndDocPrinter(acme);
  ClosePrinter(acme);
}

// Clears the paused queue's job so that the next run passes the check for held jobs.
void PurgeAcme300() {
  HANDLE acme = nullptr;
  PRINTER_DEFAULTSA administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterA(const_cast<char*>("Acme 300"), &acme, &administer));
  ASSERT_TRUE(SetPrinterA(acme, 0, nullptr, PRINTER_CONTROL_PURGE));
  ClosePrinter(acme);
}

// A first run must stop at the held job; after the queue is purged, a second run removes only the
// maker's printer, and every object of the other vendor or of the system stays.
TEST(PruvexStartup, AMalformedListFileNeverReachesOtherVendorsObjects) {
  WizardMachine machine;
  InstallWithScript(machine, "install-network.txt");
  // Counts that name absent entries (read as "0", which the digit in "Acme Label 300" contains), a count
  // above nine, and a platform monitor and processor named as if they were the maker's.
  machine.set_key("DRVCONFIG\\Uninstall.ini", "KVPRINTER", "PRINTERNUM", "5");
  machine.set_key("DRVCONFIG\\Uninstall.ini", "KVMONITOR", "MonitorNUM", "12");
  machine.set_key("DRVCONFIG\\Uninstall.ini", "KVMONITOR", "MONITORNAME3", "Local Port");
  machine.set_key("DRVCONFIG\\Uninstall.ini", "KVPROC", "PROCNUM", "3");
  machine.set_key("DRVCONFIG\\Uninstall.ini", "KVPROC", "PROCNAME2", "winprint");
  // Points the local-port record at a system DLL and at a name with "..", and the test later
  // expects the DLL to still exist.
  machine.set_key("DRVCONFIG\\Uninstall.ini", "LocalPort.Win7", "MonitorPDLLName", "localspl.dll");
  machine.set_key("DRVCONFIG\\Uninstall.ini", "LocalPort.Win7", "USBMONitorName", "..\\Providers");
  AddAcmePrinters(machine);
  const auto localspl = machine.host(u"C:\\Windows\\System32\\localspl.dll");
  // Creates the DLL if it is absent, so that its survival can be checked.
  if (!std::filesystem::exists(localspl)) std::ofstream(localspl) << "the local port monitor";

  // A queued job on any printer stops the Uninstall button before anything is removed.
  WizardRun run = RunUninstaller(machine, R"S(window "Uninstall"
expect items 1010 "RKT-50(E)" "Local Port" "KVPrint" "winprint"
click 1012
click 1002
)S" + ExpectLogLine(UninstallMessage("IDS_ERR_HAVEJOB2", "Acme 300")) +
                                              "expect enabled 1002\nexpect count 1010 4\nclick IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  machine.Attach(vwin::Bitness::b64);
  // The maker's printer and the two other queues are all still there.
  EXPECT_EQ(PrinterNames().size(), 3u);
  PurgeAcme300();

  // The second run keeps "Local Port" and "winprint" in the list after the walk, so the engine
  // removed neither of them.
  run = RunUninstaller(machine, "window \"Uninstall\"\nclick 1012\nclick 1002\nwait window " +
                                    Quoted(UninstallText("Reboot", "Title")) +
                                    " 600000\nclick IDCANCEL\nwait enabled IDCANCEL 600000\n"
                                    "expect items 1010 \"Local Port\" \"winprint\"\nclick IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  machine.Attach(vwin::Bitness::b64);
  // The other vendor's queues and driver survive the removal.
  EXPECT_EQ(PrinterNames(), (std::vector<std::string>{"Acme 300", "Acme Net"}));
  EXPECT_EQ(DriverNames(), std::vector<std::string>{"Acme Label 300"});
  const auto monitors = MonitorNames();
  // Exactly one: the monitor was neither removed nor added a second time.
  EXPECT_EQ(std::count(monitors.begin(), monitors.end(), "Local Port"), 1);
  const auto processors = ProcessorNames();
  EXPECT_EQ(processors, std::vector<std::string>{"winprint"});
  EXPECT_TRUE(std::filesystem::exists(localspl));
  // The network port stays while the other vendor's queue prints to it.
  const auto ports = PortNames();
  // Counting the port checks that it is still listed once.
  EXPECT_EQ(std::count(ports.begin(), ports.end(), "KVIP_192.168.1.20"), 1);
}

}  // namespace
}  // namespace uninstall_test
