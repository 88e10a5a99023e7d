// Spooler objects on machines of several presets from the 32-bit setup program: monitors and the
// print processor registered with their version records, updates with the spooler stopped or under
// the "n" name while the running spooler holds the DLL, the driver, and the printer names.
#include "spooler_objects.h"

#include <cstring>
#include <vector>

#include "engine_fixture.h"
#include "file_staging.h"
#include "reg_key.h"
#include "spooler_service.h"
#include "winsvc.h"

namespace {

using engine_test::Preset;

VendorComponents Components() {
  VendorComponents c;
  // Each monitor record lists a display name, a DLL, a third field ("0" or empty) and a version.
  // Every version starts at 5, and individual tests lower it to 3 to set up an outdated install.
  c.serialMonitor = {"Veltran Serial Monitor", "KVCOM.DLL", "0", 5};
  c.usbMonitor = {"Veltran USB Monitor", "KVUSBMON.DLL", "0", 5};
  c.languageMonitor = {"Veltran Language Monitor", "KVLMON.DLL", "", 5};
  c.processorName = "Veltran Print Processor";
  c.processorDllName = "KVPROC.DLL";
  c.processorVersion = 5;
  return c;
}

// Each package DLL's content is its name plus the generation, for example "KVPROC.DLL v5", so
// reading the installed copy shows which generation was staged.
void AddComponentFiles(const std::string& generation) {
  for (const char* file : {"KVCOM.DLL", "KVUSBMON.DLL", "KVLMON.DLL", "KVPROC.DLL"})
    engine_test::AddPackageFile(file, std::string(file) + " " + generation);
}

// Returns nullopt when the key cannot be opened, so comparing with 5u checks both that the key
// exists and its value.
std::optional<DWORD> Version(const std::string& key) {
  RegKey reg;
  return reg.Open(key) ? reg.QueryDword("DriverVersion") : std::nullopt;
}

// The 64-bit registry view is used so that the 32-bit process reads the native key. A missing key
// returns "", and the zeroed buffer also yields "" when the Driver value cannot be read.
std::string DriverValue(const std::string& key) {
  char text[260] = {};
  DWORD size = sizeof text;
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &k) != ERROR_SUCCESS) return "";
  RegQueryValueExA(k, "Driver", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(k);
  return text;
}

// The message from the wait is discarded, and only the service state is returned for comparison
// with SERVICE_RUNNING.
DWORD SpoolerState() {
  std::string ignored;
  return WaitSpoolerRunning(ignored);
}

// Reads a file from the machine's system directory through its host path.
std::string SystemFile(const std::string& name) {
  return engine_test::ReadFile(engine_test::NativeHost(vwin::to_utf8(vwin::machine().system_dir()) + "\\" + name));
}

// These are the same presets as the shipped-medium test, covering x86 and x64 across os types 2 to
// 7.
const Preset kPresets[] = {
    {"2000", "2000", vwin::Arch::x86, 2}, {"XP x86", "xp", vwin::Arch::x86, 3},   {"XP x64", "xp", vwin::Arch::x64, 3},
    {"2003", "2003", vwin::Arch::x86, 4}, {"Vista", "vista", vwin::Arch::x64, 5}, {"2008", "2008", vwin::Arch::x86, 6},
    {"7 x64", "7", vwin::Arch::x64, 7},   {"7 x86", "7", vwin::Arch::x86, 7},     {"2012", "2012", vwin::Arch::x64, 7},
};

TEST(SpoolerObjects, MonitorsAndProcessorAreRegisteredOnEveryPreset) {
  for (const Preset& preset : kPresets) {
    SCOPED_TRACE(preset.name);
    vwin::testing::TempMachine machine(engine_test::SpecOf(preset));
    // The engine is pointed at the package after each new machine exists, before any package file
    // is added.
    engine_test::PointEngineAtPackage();
    AddComponentFiles("v5");
    VendorComponents c = Components();
    std::string message;
    const bool windows64 = vwin::machine().is_x64();
    const std::string port = windows64 ? "USB_RKT-50_1" : "KVCOM1:";
    EXPECT_EQ(EnsureMonitors(preset.osType, port, c, message), 0) << message;
    EXPECT_EQ(EnsureProcessor(preset.osType, c, message), 0) << message;
    EXPECT_EQ(message, "");
    const VendorMonitor& monitor = windows64 ? c.usbMonitor : c.serialMonitor;
    EXPECT_EQ(Version(MonitorKey(monitor.name)), 5u);
    // The installed DLL must hold the v5 content, which shows it was copied from the package and
    // not left absent.
    EXPECT_EQ(SystemFile(monitor.dllName), monitor.dllName + " v5");
    EXPECT_EQ(Version(ProcessorKey(c.processorName)), 5u);
    // A second run finds both current.
    EXPECT_EQ(EnsureMonitors(preset.osType, port, c, message), 0);
    EXPECT_EQ(EnsureProcessor(preset.osType, c, message), 0);
  }
}

TEST(SpoolerObjects, OutdatedSerialMonitorIsReplacedWithTheSpoolerStopped) {
  // On XP x86 (os type 3), a first run installs the v3 serial monitor and processor, and then the
  // package is upgraded to v5.
  vwin::testing::TempMachine machine({"xp", vwin::Arch::x86, 0x0409, vwin::Bitness::b32});
  engine_test::PointEngineAtPackage();
  AddComponentFiles("v3");
  VendorComponents c = Components();
  c.serialMonitor.version = 3;
  c.processorVersion = 3;
  std::string message;
  ASSERT_EQ(EnsureMonitors(3, "KVCOM1:", c, message), 0) << message;
  ASSERT_EQ(EnsureProcessor(3, c, message), 0) << message;

  AddComponentFiles("v5");
  c = Components();
  // With the v5 versions and files, both calls report outdated, and their flags are combined so
  // the update receives both.
  const int flags = EnsureMonitors(3, "KVCOM1:", c, message) | EnsureProcessor(3, c, message);
  EXPECT_EQ(flags, kSerialMonitorOutdated | kProcessorOutdated);
  ASSERT_TRUE(UpdateComponents(flags, 3, c, message)) << message;
  // Only the serial monitor in this run; the spooler had released it, so no rename was needed.
  EXPECT_EQ(SystemFile("KVCOM.DLL"), "KVCOM.DLL v5");
  EXPECT_EQ(Version(MonitorKey(c.serialMonitor.name)), 5u);
  // The Driver value keeps the plain DLL name, which confirms that no "n"-prefixed copy was used.
  // The processor stays at 3, and the spooler is running again at the end.
  EXPECT_EQ(DriverValue(MonitorKey(c.serialMonitor.name)), "KVCOM.DLL");
  EXPECT_EQ(Version(ProcessorKey(c.processorName)), 3u);
  EXPECT_EQ(SpoolerState(), static_cast<DWORD>(SERVICE_RUNNING));
}

TEST(SpoolerObjects, LanguageMonitorHeldByTheRunningSpoolerIsUpdatedUnderTheNName) {
  // On 7 x64, the v3 language monitor is installed first. The copy attempt then returns
  // kCopyInUse, which shows that the running spooler holds KVLMON.DLL.
  vwin::testing::TempMachine machine({"7", vwin::Arch::x64, 0x0409, vwin::Bitness::b32});
  engine_test::PointEngineAtPackage();
  AddComponentFiles("v3");
  VendorComponents c = Components();
  c.languageMonitor.version = 3;
  std::string message;
  ASSERT_EQ(EnsureLanguageMonitor(7, "USB_RKT-50_1", c, message), 0) << message;
  std::string dll = "KVLMON.DLL";
  ASSERT_EQ(CopyPackageFile(dll, CopyTarget::SystemDir, 7, false, message), kCopyInUse);

  AddComponentFiles("v5");
  c = Components();
  ASSERT_EQ(EnsureLanguageMonitor(7, "USB_RKT-50_1", c, message), kLanguageMonitorOutdated);
  // The update writes v5 to nKVLMON.DLL, leaves the held v3 file in place, redirects the monitor's
  // Driver value to the new name and records version 5.
  ASSERT_TRUE(UpdateLanguageMonitor(c, message)) << message;
  EXPECT_EQ(SystemFile("nKVLMON.DLL"), "KVLMON.DLL v5");
  EXPECT_EQ(SystemFile("KVLMON.DLL"), "KVLMON.DLL v3");
  EXPECT_EQ(DriverValue(MonitorKey(c.languageMonitor.name)), "nKVLMON.DLL");
  EXPECT_EQ(Version(MonitorKey(c.languageMonitor.name)), 5u);
}

// With the processor named WinPrint and a DLL missing from the package, the result is still 0 with
// no message and no version record. This shows that this name is skipped before any copy.
TEST(SpoolerObjects, WinPrintIsLeftAlone) {
  vwin::testing::TempMachine machine({"xp", vwin::Arch::x86, 0x0409, vwin::Bitness::b32});
  engine_test::PointEngineAtPackage();
  VendorComponents c = Components();
  c.processorName = "WinPrint";
  c.processorDllName = "MISSING.DLL";
  std::string message;
  EXPECT_EQ(EnsureProcessor(3, c, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_FALSE(Version(ProcessorKey("WinPrint")));
}

// No component files are staged, so the serial monitor copy fails. The message starts with the
// bracketed copy-error key, because rfind at position 0 tests for a prefix, and no monitor key is
// created.
TEST(SpoolerObjects, MissingMonitorFileFailsWithoutRegisteringIt) {
  vwin::testing::TempMachine machine({"xp", vwin::Arch::x86, 0x0409, vwin::Bitness::b32});
  engine_test::PointEngineAtPackage();
  VendorComponents c = Components();
  std::string message;
  EXPECT_EQ(EnsureMonitors(3, "KVCOM2:", c, message), kMonitorFailed);
  EXPECT_EQ(message.rfind("<IDS_ERR_COPYFIEL>", 0), 0u) << message;
  RegKey reg;
  EXPECT_FALSE(reg.Open(MonitorKey(c.serialMonitor.name)));
}

// The fixture uses Windows 7 x64 with a 32-bit setup program. Each test starts with four files
// staged in the driver folder and a version-3 driver added from them.
class DriverAndPrinter : public vwin::testing::MachineTest {
 protected:
  DriverAndPrinter() : MachineTest({"7", vwin::Arch::x64, 0x0409, vwin::Bitness::b32}) {}
  void SetUp() override {
    engine_test::PointEngineAtPackage();
    for (const char* file : {"WVX.DLL", "WVX.GPD", "WVXUI.DLL", "WVX.HLP"}) {
      engine_test::AddPackageFile(file, file);
      std::string name = file, message;
      // Each file must be staged before AddDriver, since the driver record refers to these names.
      ASSERT_EQ(CopyPackageFile(name, CopyTarget::DriverDir, 7, false, message), kCopied) << message;
    }
    // The record points into the string members' buffers, so those strings must outlive driver_
    // and must not be modified while it is in use. The environment, dependent files, monitor and
    // default data type are left null.
    driver_ = {3,       name_.data(), nullptr, path_.data(), data_.data(), config_.data(), help_.data(),
               nullptr, nullptr,      nullptr};
    std::string message;
    ASSERT_EQ(AddDriver(driver_, message), 1) << message;
  }

  // Builds a minimal printer record with the fixture's driver and processor. The port is taken as
  // a writable char* because the record holds non-const pointers.
  PRINTER_INFO_2A Printer(char* port) {
    PRINTER_INFO_2A info{};
    info.pDriverName = name_.data();
    info.pPortName = port;
    info.pPrintProcessor = processor_.data();
    return info;
  }

  std::string name_ = "Thermal Receipt Printer Wvx3364", path_ = "WVX.DLL", data_ = "WVX.GPD", config_ = "WVXUI.DLL",
              help_ = "WVX.HLP", processor_ = "WinPrint";
  DRIVER_INFO_3A driver_{};
};

TEST_F(DriverAndPrinter, DriverIsListedBySpooler) {
  DWORD needed = 0, count = 0;
  // The first call, with no buffer, only reports the size needed; the second call fills level-1
  // records, and count gives how many to scan.
  EnumPrinterDriversA(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPrinterDriversA(nullptr, nullptr, 1, buffer.data(), needed, &needed, &count));
  const auto* drivers = reinterpret_cast<DRIVER_INFO_1A*>(buffer.data());
  bool found = false;
  for (DWORD i = 0; i < count; ++i) found |= name_ == drivers[i].pName;
  EXPECT_TRUE(found);
  // The machine's own tool sees the driver with its files in the 64-bit driver folder.
  std::string listing;
  // The machine's own driver listing must show the driver with its path under the x64 folder,
  // version 3.
  ASSERT_EQ(vwin::testing::run_program("vwin", {"--machine", machine_.root().string(), "prndrvr", "-l"}, &listing), 0);
  EXPECT_NE(listing.find(name_), std::string::npos) << listing;
  EXPECT_NE(listing.find("Driver path C:\\Windows\\System32\\spool\\DRIVERS\\x64\\3\\WVX.DLL"), std::string::npos)
      << listing;
}

TEST_F(DriverAndPrinter, SecondPrinterOfAModelGetsANumberedName) {
  char lpt[] = "LPT1:";
  std::string name = "RKT-50(P)", message;
  // The first queue keeps the requested name, and a second queue with the same name gets "(1)"
  // appended.
  ASSERT_EQ(AddPrinterQueue(Printer(lpt), false, name, message), 1) << message;
  EXPECT_EQ(name, "RKT-50(P)");
  name = "RKT-50(P)";
  ASSERT_EQ(AddPrinterQueue(Printer(lpt), false, name, message), 1) << message;
  EXPECT_EQ(name, "RKT-50(P)(1)");
  // On a USB port the same situation is refused.
  name = "RKT-50(P)";
  // With the third argument true (USB), a name clash is refused: the result is 0, the message is
  // the too-many key and the name is cleared.
  EXPECT_EQ(AddPrinterQueue(Printer(lpt), true, name, message), 0);
  EXPECT_EQ(message, "<IDS_ERR_TOOMANY>");
  EXPECT_EQ(name, "");
}

TEST_F(DriverAndPrinter, RefusedPrinterCarriesTheSystemText) {
  char lpt[] = "LPT1:";
  PRINTER_INFO_2A info = Printer(lpt);
  std::string unknown = "No Such Driver";
  info.pDriverName = unknown.data();
  std::string name = "RKT-50(P)", message;
  // An unknown driver name makes the add fail. The message starts with the add-printer key and
  // CRLF, and it is longer than that prefix, so text from the system follows.
  EXPECT_EQ(AddPrinterQueue(info, false, name, message), 0);
  EXPECT_EQ(message.rfind("<IDS_ERR_ADDPRINTER>\r\n", 0), 0u);
  EXPECT_GT(message.size(), std::strlen("<IDS_ERR_ADDPRINTER>\r\n"));
}

TEST_F(DriverAndPrinter, DefaultPrinterIsSetByName) {
  char lpt[] = "LPT1:";
  std::string name = "RKT-50(P)", message;
  ASSERT_EQ(AddPrinterQueue(Printer(lpt), false, name, message), 1);
  // Returns 1 on success; reading the default back confirms that the queue name was used.
  EXPECT_EQ(SetDefaultPrinterByName(name), 1);
  char current[260] = {};
  DWORD size = sizeof current;
  ASSERT_TRUE(GetDefaultPrinterA(current, &size));
  EXPECT_STREQ(current, "RKT-50(P)");
}

}  // namespace

namespace {

TEST(SpoolerService, UpdateRestartsASpoolerFoundStoppedAndFixesTheSpoolFolder) {
  // On 2003 x86 (os type 4), the processor goes from v3 to v5 through UpdateComponents, and the
  // new DLL lands in the w32x86 prtprocs folder.
  vwin::testing::TempMachine machine({"2003", vwin::Arch::x86, 0x0409, vwin::Bitness::b32});
  engine_test::PointEngineAtPackage();
  AddComponentFiles("v3");
  VendorComponents c = Components();
  c.processorVersion = 3;
  std::string message;
  ASSERT_EQ(EnsureProcessor(4, c, message), 0) << message;
  AddComponentFiles("v5");
  c = Components();
  ASSERT_EQ(EnsureProcessor(4, c, message), kProcessorOutdated);
  ASSERT_TRUE(UpdateComponents(kProcessorOutdated, 4, c, message)) << message;
  EXPECT_EQ(
      engine_test::ReadFile(engine_test::NativeHost("C:\\WINDOWS\\system32\\spool\\prtprocs\\w32x86\\KVPROC.DLL")),
      "KVPROC.DLL v5");
  EXPECT_EQ(Version(ProcessorKey(c.processorName)), 5u);
  EXPECT_EQ(SpoolerState(), static_cast<DWORD>(SERVICE_RUNNING));

  StopSpooler();
  message.clear();
  // With the spooler stopped, the wait returns SERVICE_STOPPED and writes the start-failure text
  // into message.
  EXPECT_EQ(WaitSpoolerRunning(message), static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_EQ(message, "StartSpoolService error");
  message.clear();
  EXPECT_TRUE(StartSpooler(message));
  EXPECT_TRUE(StartSpooler(message));  // already running counts as started
  EXPECT_EQ(message, "");

  // After the fix, the printer's SpoolDirectory value holds the lower-case system spool path, and
  // the spooler is still running.
  FixSpoolDirectory("RKT-50(S)");
  RegKey reg;
  ASSERT_TRUE(reg.Open("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\RKT-50(S)"));
  char text[128] = {};
  DWORD size = sizeof text;
  HKEY key = nullptr;
  // RegKey only shows that the key exists; the string value is read through the raw API with a
  // zeroed buffer.
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\RKT-50(S)", 0,
                KEY_READ, &key);
  RegQueryValueExA(key, "SpoolDirectory", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  EXPECT_STREQ(text, "C:\\windows\\system32\\spool\\printers");
  EXPECT_EQ(SpoolerState(), static_cast<DWORD>(SERVICE_RUNNING));
}

}  // namespace
