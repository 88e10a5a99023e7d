// Whole installations through the wizard, each on a fresh machine with the medium, checked through the
// spooler, the registry and the driver folder; and an installation that fails on its way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/base.h"
#include "fileapi.h"
#include "handleapi.h"
#include "reg_key.h"
#include "temp_machine.h"
#include "winreg.h"
#include "winspool.h"
#include "wizard_run.h"

namespace wizard_test {
namespace {

using setup_config::testing::machine_spec;

// The licence accepted, the default receipt model and typical mode kept; the port page is shown.
constexpr char kToPortPage[] = R"(window "Drivane"
check 1057
click IDOK
click IDOK
click IDOK
)";

// What the spooler reports for an installed printer; a field stays empty when its query fails.
struct InstalledPrinter {
  std::string port;
  std::string driver;
  std::string configFile;  // full path in the driver folder
};

// Each Get call runs twice: first without a buffer to learn the size in needed, then with a buffer
// of that size. Only a failed open gives nullopt; a printer whose queries fail still yields a
// record with empty fields.
std::optional<InstalledPrinter> FindPrinter(const std::string& name) {
  HANDLE printer = nullptr;
  if (!OpenPrinterA(const_cast<char*>(name.c_str()), &printer, nullptr)) return std::nullopt;
  InstalledPrinter found;
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (GetPrinterA(printer, 2, info.data(), needed, &needed)) {
    const auto* record = reinterpret_cast<const PRINTER_INFO_2A*>(info.data());
    found.port = record->pPortName;
    found.driver = record->pDriverName;
  }
  GetPrinterDriverA(printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> driver(needed);
  if (GetPrinterDriverA(printer, nullptr, 3, driver.data(), needed, &needed))
    found.configFile = reinterpret_cast<const DRIVER_INFO_3A*>(driver.data())->pConfigFile;
  ClosePrinter(printer);
  return found;
}

// Gives the serial settings that the Ports key holds under a port name. The result is empty when
// the key does not open, and the zeroed buffer also makes an absent value read as empty.
std::string SerialSettingsOf(const char* port) {
  HKEY key = nullptr;
  char value[64]{};
  DWORD size = sizeof(value);
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Ports", 0, KEY_READ, &key))
    return {};
  RegQueryValueExA(key, port, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return value;
}

// Windows paths compare without regard to case.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Gives the whole file as one string; a missing file gives an empty string.
std::string FileText(const std::filesystem::path& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// Every installation ends with the utility program started with 999, whatever its result.
void ExpectUtilityStarted(const WizardMachine& machine, const WizardRun& run) {
  EXPECT_NE(run.log.find("shell opened C:\\Drivane\\Setlink\\Setlink.exe (started with [\"999\"])"), std::string::npos)
      << run.log;
  EXPECT_EQ(FileText(machine.medium_file("Setlink\\lastrun.txt")), "999\n");
}

// The printer's device sheet opened through the host, as the printer's properties are: the output
// names the plug-in the host loaded.
std::string DeviceSheetReport(const WizardMachine& machine, const char* printer) {
  // The script closes the sheet as soon as it is shown, so the program returns.
  const auto script = machine.root() / "close-sheet.txt";
  std::ofstream(script) << "close\n";
  std::string output;
  const int code = vwin::testing::run_program(
      "vwin", {"--machine", machine.root().string(), "properties", printer, "--device", "--script", script.string()},
      &output);
  // On a non-zero exit the output is kept but prefixed, so the failure shows in any failing
  // message.
  return code == 0 ? output : "failed: " + output;
}

// The checks run as a native process, so that the driver folder and the registry are seen unredirected.
void ReattachNative(WizardMachine& machine, vwin::Arch arch) {
  // Only the architecture picks the bitness: x64 gives a 64-bit process, and every other
  // architecture a 32-bit one.
  machine.Attach(arch == vwin::Arch::x64 ? vwin::Bitness::b64 : vwin::Bitness::b32);
}

// Uses the default machine; the checks reattach as x64. At the port page the script expects the
// USB port preselected and two controls disabled, then presses Next to install.
TEST(DrivaneInstall, TypicalUsbReceiptPrinterOn7x64) {
  WizardMachine machine;
  const WizardRun run = machine.Run(std::string(kToPortPage) + R"(expect selected 1049 "USB_RKT-50_1"
expect disabled 1041
expect disabled 1106
click IDOK
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  // The USB restart notice must be the one and only message box.
  EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{SetupText("Message", "IDS_INF_USBRESTART")});
  // The USB driver installer must be launched with the argument 2.
  EXPECT_NE(run.log.find("USBDriver_x64\\Install.exe (started with [\"2\"])"), std::string::npos) << run.log;
  ExpectUtilityStarted(machine, run);

  ReattachNative(machine, vwin::Arch::x64);
  const auto printer = FindPrinter("RKT-50(U) 1");
  ASSERT_TRUE(printer) << run.log;
  EXPECT_EQ(printer->port, "USB_RKT-50_1");
  // The config file must lie in the x64 version-3 driver folder; the path is compared in lower
  // case.
  EXPECT_NE(Lower(printer->configFile).find("\\spool\\drivers\\x64\\3\\"), std::string::npos) << printer->configFile;
  // The guest path is mapped to the host to see that the file really exists.
  EXPECT_TRUE(std::filesystem::exists(machine.host(vwin::to_utf16(printer->configFile))));
  RegKey portNames, printerPorts;
  // Both vendor keys must open, and the printer-port key must map the USB port name to 0.
  EXPECT_TRUE(portNames.Open("SOFTWARE\\VELTRAN\\PORTNAME"));
  ASSERT_TRUE(printerPorts.Open("SOFTWARE\\VELTRAN\\PRINTERPORT"));
  EXPECT_EQ(printerPorts.QueryDword("USB_RKT-50_1"), 0u);
  EXPECT_NE(DeviceSheetReport(machine, "RKT-50(U) 1")
                .find("Plug-in: C:\\Windows\\System32\\spool\\DRIVERS\\x64\\3\\Wvx3364UI.dll"),
            std::string::npos);
}

// On XP x86 the script selects the network entry, which enables the address control. It then types
// an address and installs; the created port name is that address with the KVIP_ prefix.
TEST(DrivaneInstall, NetworkReceiptPrinterOnXpx86) {
  WizardMachine machine(machine_spec("xp", vwin::Arch::x86));
  const WizardRun run = machine.Run(std::string(kToPortPage) + R"(select 1049 "NET:"
expect enabled 1106
expect checked 1052
click 1106 8 8
type "192.168.1.20"
click IDOK
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{SetupText("Message", "IDS_INF_NTRESTART")});
  ExpectUtilityStarted(machine, run);

  ReattachNative(machine, vwin::Arch::x86);
  const auto printer = FindPrinter("RKT-50(E)");
  ASSERT_TRUE(printer) << run.log;
  EXPECT_EQ(printer->port, "KVIP_192.168.1.20");
  EXPECT_NE(DeviceSheetReport(machine, "RKT-50(E)").find("Wvx3364UI.dll"), std::string::npos);
  // On 32-bit Windows the driver must go to the w32x86 version-3 folder.
  EXPECT_NE(Lower(printer->configFile).find("\\spool\\drivers\\w32x86\\3\\"), std::string::npos) << printer->configFile;
  EXPECT_TRUE(std::filesystem::exists(machine.host(vwin::to_utf16(printer->configFile))));
}

// Choosing the serial port enables the speed list and leaves the other checked controls disabled;
// the five serial lists are then set before installing.
TEST(DrivaneInstall, SerialReceiptPrinterWithItsSettingsOn2000) {
  WizardMachine machine(machine_spec("2000", vwin::Arch::x86));
  const WizardRun run = machine.Run(std::string(kToPortPage) + R"(select 1049 "KVCOM2:"
expect enabled 1041
expect disabled 1052
expect unchecked 1052
expect disabled 1106
select 1041 "19200"
select 1043 "Even"
select 1042 "7"
select 1044 "1.5"
select 1045 "Xon/Xoff"
click IDOK
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{SetupText("Message", "IDS_INF_NTRESTART")});
  ExpectUtilityStarted(machine, run);

  ReattachNative(machine, vwin::Arch::x86);
  const auto printer = FindPrinter("RKT-50(S)");
  ASSERT_TRUE(printer) << run.log;
  EXPECT_EQ(printer->port, "KVCOM2:");
  EXPECT_TRUE(std::filesystem::exists(machine.host(vwin::to_utf16(printer->configFile))));
  // The chosen settings are stored as speed, parity letter, data bits, stop bits and flow-control
  // letter, separated by commas.
  EXPECT_EQ(SerialSettingsOf("COM2:"), "19200,e,7,1.5,x");
}

// With the spooler stopped, the wizard still exits with 0 and starts the utility. Its single
// message box must be non-empty and differ from both restart notices.
TEST(DrivaneInstall, AStoppedSpoolerFailsWithItsMessageAndNoSuccess) {
  WizardMachine machine;
  ASSERT_EQ(vwin::testing::run_program("vwin", {"--machine", machine.root().string(), "sc", "stop", "Spooler"}), 0);
  const WizardRun run = machine.Run(std::string(kToPortPage) + "click IDOK\n");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  const auto boxes = run.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u) << run.log;
  EXPECT_NE(boxes[0], SetupText("Message", "IDS_INF_USBRESTART"));
  EXPECT_NE(boxes[0], SetupText("Message", "IDS_INF_NTRESTART"));
  EXPECT_FALSE(boxes[0].empty());
  ExpectUtilityStarted(machine, run);
}

// The example scripts of the repository install what they say they install.
TEST(DrivaneInstall, TheExampleScriptsInstallTheirPrinters) {
  // Each case names a script file, the machine it runs on, and the printer and port that script
  // must create; an empty spec means the default machine.
  const struct {
    const char* script;
    vwin::testing::MachineSpec spec;
    const char* printer;
    const char* port;
  } cases[] = {
      {"install-usb.txt", {}, "RKT-50(U) 1", "USB_RKT-50_1"},
      {"install-serial.txt", machine_spec("xp", vwin::Arch::x86), "RKT-50(S)", "KVCOM2:"},
      {"install-network.txt", machine_spec("7", vwin::Arch::x64), "RKT-50(E)", "KVIP_192.168.1.20"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.script);
    WizardMachine machine(each.spec);
    const WizardRun run = machine.Run(FileText(std::filesystem::path(WIZARD_SCRIPTS_DIR) / each.script));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    // The spec's architecture picks the bitness for the checks, the empty spec included.
    ReattachNative(machine, each.spec.arch);
    const auto printer = FindPrinter(each.printer);
    ASSERT_TRUE(printer) << run.log;
    EXPECT_EQ(printer->port, each.port);
  }
}

// A driver file held open by another program (the raster data file of a parallel port) cannot be
// replaced: the installation fails with the copy
// message instead of reporting success with the old file in place.
TEST(DrivaneInstall, ADriverFileInUseFailsWithTheCopyMessage) {
  WizardMachine machine(machine_spec("xp", vwin::Arch::x86));
  // The file is opened for writing with no sharing before the run and held through it, so the
  // driver copy cannot replace it.
  HANDLE held = CreateFileA("C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\WVX3364G.GPD", GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const WizardRun run = machine.Run(std::string(kToPortPage) + "select 1049 \"LPT1:\"\nclick IDOK\n");
  CloseHandle(held);
  EXPECT_EQ(run.exitCode, 0) << run.log;
  // The expected message is the first copy-error text, then the file name and CR LF, then the
  // second copy-error text.
  const std::string expected =
      SetupText("Message", "IDS_ERR_COPYFIEL") + "WVX3364G.GPD\r\n" + SetupText("Message", "IDS_ERR_COPYFIEL1");
  EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{expected}) << run.log;
  ExpectUtilityStarted(machine, run);
  // The machine is refreshed so the search sees what the run left; no printer of the parallel
  // model may exist.
  machine.Refresh();
  EXPECT_FALSE(FindPrinter("RKT-50(P)"));
}

}  // namespace
}  // namespace wizard_test
