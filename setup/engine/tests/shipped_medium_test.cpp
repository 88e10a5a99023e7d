// The engine over the package medium the build assembles, on machines of every preset seen from the
// 32-bit setup program: the driver description read by the configuration, the monitors and processor
// registered, every driver file staged (the shared Unidrv files from that Windows), the driver and the
// printer added. The order is the one the install sequence uses.
#include <vector>

#include "engine_environment.h"
#include "engine_fixture.h"
#include "file_staging.h"
#include "medium_machine.h"
#include "ports.h"
#include "printer_inf_manager.h"
#include "reg_key.h"
#include "setup_ini.h"
#include "spooler_objects.h"

namespace {

using engine_test::Preset;

const Preset kPresets[] = {
    {"2000", "2000", vwin::Arch::x86, 2}, {"XP x86", "xp", vwin::Arch::x86, 3},   {"XP x64", "xp", vwin::Arch::x64, 3},
    {"2003", "2003", vwin::Arch::x86, 4}, {"Vista", "vista", vwin::Arch::x64, 5}, {"2008", "2008", vwin::Arch::x86, 6},
    {"7 x64", "7", vwin::Arch::x64, 7},   {"7 x86", "7", vwin::Arch::x86, 7},     {"2012", "2012", vwin::Arch::x64, 7},
};

int Copy(std::string name, CopyTarget target, int osType, std::string& message) {
  return CopyPackageFile(name, target, osType, false, message);
}

TEST(ShippedMedium, RasterReceiptPrinterIsInstalledOnEveryPreset) {
  for (const Preset& preset : kPresets) {
    SCOPED_TRACE(preset.name);
    // Each preset gets a fresh machine built inside the loop, so registry values, staged files and
    // spooler records from one preset never reach the next; the machine is torn down at the end of
    // each iteration.
    setup_config::testing::MediumMachine machine(engine_test::SpecOf(preset));
    // Bitness is read from the running machine rather than from the preset's architecture, so it
    // is what the 32-bit setup program actually observes.
    const bool windows64 = vwin::machine().is_x64();
    // The lookup wraps every key in angle brackets, so key X comes back as "<X>" and any message
    // the engine builds names the key it used.
    SetEngineEnvironment({setup_config::testing::kPackageDirectory, windows64,
                          [](const char* key) { return std::string("<") + key + ">"; }});
    // Cabinet extraction is reset before any package file is read, so each preset starts from the
    // same extraction state.
    ResetCabinetExtraction();
    const OsType os = static_cast<OsType>(preset.osType);
    // The port string drives monitor registration and the printer name suffix; the 32-bit presets
    // use the vendor's KVCOM2: serial port, the 64-bit ones use plain COM2:.
    const std::string port = windows64 ? "COM2:" : "KVCOM2:";
    CPrinterInfManager manager(setup_config::testing::kPackageDirectory, windows64);
    manager.SetSeries(SeriesReceipt);

    const DriverFileSet files = manager.ReadFileSet("RKT-50", os, true, PortKindSerial);
    PrinterInfo2 printer = manager.ReadPrinterInfo("RKT-50", os, true, PortKindSerial);
    // The components merge the monitors and the serial language monitor from the description with
    // the processor name from the printer record, the processor DLL from the file set and the
    // package's processor version.
    VendorComponents components =
        VendorComponentsFrom(manager.ReadMonitors(os), manager.ReadLanguageMonitor(os, PortKindSerial),
                             printer.printProcessor, files.processorDLLName, manager.PackageProcessorVersion());
    std::string message;
    // The two results are combined bitwise, so the sum is zero only when neither call returns any
    // flag; message collects the text of both calls.
    ASSERT_EQ(
        EnsureMonitors(preset.osType, port, components, message) | EnsureProcessor(preset.osType, components, message),
        0)
        << message;

    // The four core driver files are required, so each must return kCopied; message is not
    // cleared, so text from an earlier failure stays attached to later ones.
    for (const auto& file : {files.configFile, files.dataFile, files.driverPath, files.helpFile})
      EXPECT_EQ(Copy(file, CopyTarget::DriverDir, preset.osType, message), kCopied) << file << message;
    // The optional entries are copied only when they are non-empty and do not start with '0'; any
    // other value is skipped without a check.
    for (const auto& file : {files.dataFileDLLName, files.dataOemuiDLL, files.dataOemuniDLL, files.dataOemuniini})
      if (!file.empty() && file[0] != '0') {
        EXPECT_EQ(Copy(file, CopyTarget::DriverDir, preset.osType, message), kCopied) << file;
      }
    // The control font goes to the versioned driver folder and the log INI goes to the log folder,
    // unlike the files above.
    EXPECT_EQ(Copy(files.controlFontFile, CopyTarget::DriverVersionDir, preset.osType, message), kCopied);
    EXPECT_EQ(Copy(files.driverlogINI, CopyTarget::LogDir, preset.osType, message), kCopied);
    // Whether the shared Unidrv files are taken from this machine is decided by the description
    // for the same model and os.
    CopySharedDriverFiles(preset.osType, manager.UsesSharedUnidrvFiles("RKT-50", os, true));
    // All copy return codes can match and yet a step may have written text, so the accumulated
    // message must still be empty here.
    ASSERT_EQ(message, "");

    DriverInfo3 driver = manager.ReadDriverInfo("RKT-50", os, true, PortKindSerial);
    // AddDriver takes the ANSI record form and returns 1 on success.
    DRIVER_INFO_3A driverRecord = AsDriverInfo3A(driver);
    ASSERT_EQ(AddDriver(driverRecord, message), 1) << message;
    printer.portName = windows64 ? "COM2:" : "LPT1:";  // the vendor's KVCOM ports come from its monitor
    std::string name = "RKT-50" + PrinterNameSuffix(port);
    ASSERT_EQ(AddPrinterQueue(AsPrinterInfo2A(printer), false, name, message), 1) << message;
    EXPECT_EQ(name, "RKT-50(S)");

    // The rendering module the spooler reads is the one of this Windows, not of the package.
    const std::string driverDir = vwin::to_utf8(vwin::machine().system_dir()) + "\\spool\\drivers\\" +
                                  (windows64 ? "x64" : "w32x86") + "\\3\\UNIDRV.DLL";
    // The installed module must contain "of the " followed by the preset's os string, for example
    // "of the xp", which ties the file to the machine's own Windows.
    EXPECT_NE(engine_test::ReadFile(engine_test::NativeHost(driverDir)).find("of the " + std::string(preset.os)),
              std::string::npos);
  }
}

// A single Windows 7 x64 machine runs the USB path in the same order the installer uses, with each
// step asserted on its own so the first failure shows its message.
TEST(ShippedMedium, VendorUsbPortRecordsAndMonitorsOn7x64) {
  setup_config::testing::MediumMachine machine(engine_test::SpecOf({"7 x64", "7", vwin::Arch::x64, 7}));
  SetEngineEnvironment(
      {setup_config::testing::kPackageDirectory, true, [](const char* key) { return std::string("<") + key + ">"; }});
  CPrinterInfManager manager(setup_config::testing::kPackageDirectory, true);
  manager.SetSeries(SeriesReceipt);
  // The USB variant reads the description with the flag false and the USB port kind.
  const DriverFileSet files = manager.ReadFileSet("RKT-50", OsTypeWin7, false, PortKindUsb);
  const PrinterInfo2 printer = manager.ReadPrinterInfo("RKT-50", OsTypeWin7, false, PortKindUsb);
  VendorComponents components =
      VendorComponentsFrom(manager.ReadMonitors(OsTypeWin7), manager.ReadLanguageMonitor(OsTypeWin7, PortKindUsb),
                           printer.printProcessor, files.processorDLLName, manager.PackageProcessorVersion());
  const std::string chosen = "USB_RKT-50_1";
  const std::string registered = RegisteredUsbPortName(chosen);
  // The port name is first turned into its registered form, and then that name is recorded
  // together with the device value that ReadSupportedUsbDevice returns for it.
  ASSERT_TRUE(RecordUsbPortName(registered, static_cast<DWORD>(ReadSupportedUsbDevice(registered)), true));
  std::string message;
  ASSERT_EQ(EnsureMonitors(7, chosen, components, message), 0) << message;
  ASSERT_EQ(EnsureProcessor(7, components, message), 0) << message;
  // Port enumeration is checked after the monitors and processor exist and before the language
  // monitor is bound to the chosen port.
  ASSERT_TRUE(CheckPortEnumeration(message)) << message;
  ASSERT_EQ(EnsureLanguageMonitor(7, chosen, components, message), 0) << message;
  RecordPrinterPort(chosen, true);

  RegKey usbMonitor, languageMonitor, portNames, printerPorts;
  // Each monitor key must carry a DriverVersion equal to the component version it was registered
  // with.
  ASSERT_TRUE(usbMonitor.Open(MonitorKey(components.usbMonitor.name)));
  EXPECT_EQ(usbMonitor.QueryDword("DriverVersion"), static_cast<DWORD>(components.usbMonitor.version));
  ASSERT_TRUE(languageMonitor.Open(MonitorKey(components.languageMonitor.name)));
  EXPECT_EQ(languageMonitor.QueryDword("DriverVersion"), static_cast<DWORD>(components.languageMonitor.version));
  // The PORTNAME key maps the port name to its supported-device value, and after
  // RecordPrinterPort(chosen, true) the PRINTERPORT key holds 0 for that port.
  ASSERT_TRUE(portNames.Open("SOFTWARE\\VELTRAN\\PORTNAME"));
  EXPECT_EQ(portNames.QueryDword("USB_RKT-50_1"), static_cast<DWORD>(ReadSupportedUsbDevice("USB_RKT-50_1")));
  ASSERT_TRUE(printerPorts.Open("SOFTWARE\\VELTRAN\\PRINTERPORT"));
  EXPECT_EQ(printerPorts.QueryDword("USB_RKT-50_1"), 0u);
}

}  // namespace
