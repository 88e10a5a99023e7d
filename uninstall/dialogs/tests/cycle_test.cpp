// Install with the setup program, uninstall everything with the uninstaller, and compare the machine
// before and after: registry hive and files. Only what the uninstaller deliberately leaves may remain.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "system/system.h"
#include "uninstall_run.h"
#include "winreg.h"

namespace uninstall_test {
namespace {

using setup_config::testing::machine_spec;

// Makes sure the hive file exists before the first snapshot.
void TouchHive() {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\UninstallTestProbe", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegCloseKey(key);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\UninstallTestProbe");
}

// What the uninstaller leaves of an installation, and why:
// - the driver log viewer the setup program copies to C:\ORVADriverlog (no step removes it);
// - on XP, the system support files the setup program adds where Windows lacks them (other programs may
//   rely on them from then on), and the Unidrv files it extracts into the user's temporary folder;
// - the setup program's copies of the driver files in the driver folder's root, and the plug-in's data
//   files in the version folder that the driver's record does not name (the driver deletion removes
//   only the files the record names);
// - the ports key the standard TCP/IP monitor creates for its first port, and the empty parents of the
//   setup program's spool-folder record of a printer (XP);
// - HKLM\SOFTWARE\VELTRAN\PRINTERPORT, which the uninstaller keeps;
// - the serial port settings the setup program gave a COM port of Windows (the port stays).
bool DeliberatelyKeptFile(const std::string& path) {
  static const std::regex kept(
      "ORVADriverlog/.*|WINDOWS/system32/(NEWDEV|SRCLIENT|wbem/FRAMEDYN)\\.DLL|"
      "Documents and Settings/Administrator/Local "
      "Settings/Temp/[^/]+|Windows/System32/spool/drivers/(w32x86|x64)/[^/]+|"
      "Windows/System32/spool/drivers/(w32x86|x64)/3/"
      "(CHF_WVX3364\\.RES|CHN_WVX3364\\.RES|ENG_WVX3364\\.RES|PT_WVX3364\\.RES|LANGUAGE_THERMALWVX3364\\.DAT|"
      "WVX3364CONTROL\\.DAT)",
      std::regex::icase);
  return std::regex_match(path, kept);
}

bool DeliberatelyKeptRegistry(const std::string& line) {
  static const std::regex kept(
      "\\[HKEY_LOCAL_MACHINE\\\\SYSTEM\\\\CurrentControlSet\\\\Control\\\\Print\\\\Monitors\\\\Standard TCP/IP "
      "Port\\\\Ports\\]|"
      "\\[HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Print(\\\\Printers)?\\]|"
      "\\[HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Ports\\] \"COM[0-9]+:\"=.*|"
      "\\[HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\(Wow6432Node\\\\)?VELTRAN(\\\\PRINTERPORT)?\\].*",
      std::regex::icase);
  return std::regex_match(line, kept);
}

std::vector<std::string> Unexpected(const std::vector<std::string>& added, bool (*kept)(const std::string&)) {
  std::vector<std::string> left;
  for (const std::string& item : added)
    if (!kept(item)) left.push_back(item);
  return left;
}

bool MakerMonitor(const std::string& name) {
  return name == "KVCOM Port" || name == "KVUSB Port" || name == "KVUSB Language Monitor";
}

constexpr WORD kVendorDriverProduct = 0x1001;

struct Preset {
  const char* name;
  vwin::testing::MachineSpec spec;
  const char* installScript;
  const char* printer;
  bool usb = false;  // a USB printer connected; the USB driver removed too
};

TEST(PruvexCycle, RemovesEverythingTheSetupProgramInstalledOnEachPreset) {
  const Preset presets[] = {
      {"XP x86, network", machine_spec("xp", vwin::Arch::x86), "install-network.txt", "RKT-50(E)"},
      {"7 x64, network", machine_spec("7", vwin::Arch::x64), "install-network.txt", "RKT-50(E)"},
      {"2012, network", machine_spec("2012", vwin::Arch::x64), "install-network.txt", "RKT-50(E)"},
      {"XP x86, serial", machine_spec("xp", vwin::Arch::x86), "install-serial.txt", nullptr},
      {"7 x64, USB with the USB driver", machine_spec("7", vwin::Arch::x64), "install-usb.txt", "RKT-50(U) 1", true},
      {"XP x86, USB with the USB driver", machine_spec("xp", vwin::Arch::x86), "install-usb.txt", "RKT-50(U) 1", true},
  };
  for (const Preset& preset : presets) {
    SCOPED_TRACE(preset.name);
    WizardMachine machine(preset.spec);
    TouchHive();
    if (preset.usb) machine.ConnectUsb({{kVendorDriverProduct, 0, "RKT-50"}});
    const MachineState before = ReadMachineState(machine);
    const auto portsBefore = PortNames();
    InstallWithScript(machine, preset.installScript);
    machine.Refresh();
    // The list: the maker's printers, then its monitors, then its processors.
    std::vector<std::string> entries = PrinterNames();
    ASSERT_FALSE(entries.empty());
    if (preset.printer) {
      EXPECT_EQ(entries, std::vector<std::string>{preset.printer});
    }
    for (const std::string& monitor : MonitorNames())
      if (MakerMonitor(monitor)) entries.push_back(monitor);
    for (const std::string& processor : ProcessorNames())
      if (processor == "KVPrint") entries.push_back(processor);
    std::string expectItems = "expect items 1010";
    for (const std::string& entry : entries) expectItems += " " + Quoted(entry);

    const WizardRun run = RunUninstaller(machine, "window \"Uninstall\"\n" + expectItems + R"(
expect enabled 1012
)" + (preset.usb ? "check 1019\n" : "expect disabled 1019\n") +
                                                      R"(click 1012
click 1002
wait window )" + Quoted(UninstallText("Reboot", "Title")) +
                                                      R"( 600000
click IDCANCEL
wait enabled IDCANCEL 600000
expect count 1010 0
expect disabled 1002
expect disabled 1012
expect enabled IDCANCEL
click IDCANCEL
)");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    machine.Refresh();
    EXPECT_TRUE(PrinterNames().empty());
    EXPECT_TRUE(DriverNames().empty());
    const auto monitors = MonitorNames();
    EXPECT_TRUE(std::none_of(monitors.begin(), monitors.end(), MakerMonitor));
    const auto processors = ProcessorNames();
    EXPECT_EQ(std::count(processors.begin(), processors.end(), "KVPrint"), 0);
    EXPECT_EQ(PortNames(), portsBefore);
    EXPECT_TRUE(vwin::restart_requests(machine.root()).empty());
    if (preset.usb) {
      const char* folder =
          preset.spec.arch == vwin::Arch::x64 ? "USBDRV\\USBDriver_x64\\lastrun.txt" : "USBDRV\\USBDriver\\lastrun.txt";
      std::ifstream lastRun(machine.medium_file(folder));
      std::string argument;
      std::getline(lastRun, argument);
      EXPECT_EQ(argument, "22\r");
    }

    const MachineState after = ReadMachineState(machine);
    EXPECT_EQ(Unexpected(Added(before.files, after.files), DeliberatelyKeptFile), std::vector<std::string>{});
    EXPECT_EQ(Unexpected(Added(before.registry, after.registry), DeliberatelyKeptRegistry), std::vector<std::string>{});
    // Nothing of the machine's own went.
    EXPECT_EQ(Added(after.files, before.files), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace uninstall_test
