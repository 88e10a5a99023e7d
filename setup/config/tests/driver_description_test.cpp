// The driver description of the medium that ships: for models of every series, every OS type, every
// port kind and both flavours, the files, names, processor, monitors and printer record it yields, and
// that every file it names is on the medium. Then the flavour rule under GDISTDSign, the dependent-file
// rules and values that would name files outside the medium.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "medium_machine.h"
#include "package_paths.h"
#include "printer_inf_manager.h"

namespace setup_config::testing {
namespace {

using vwin::Arch;

// A model name paired with the series whose file the manager must read it from.
struct ShippedModel {
  SeriesIndex series;
  const char* name;
};

// One model per series, so every series file of the medium is exercised.
constexpr ShippedModel kModels[] = {
    {SeriesReceipt, "RKT-50"}, {SeriesTicket, "TKT-60"}, {SeriesLabel, "LBL-40"}, {SeriesEmbedded, "EMB-24"}};
// The refused families 98 and NT are left out; only the installable OS types are walked.
constexpr OsType kOsTypes[] = {OsType2000, OsTypeXP, OsType2003, OsTypeVista, OsType2008, OsTypeWin7};
constexpr PortKind kPortKinds[] = {PortKindSerial, PortKindParallel, PortKindUsb, PortKindNetwork};

// The expected driver name: serial and USB ports get their own suffix, while parallel and network
// share the plain name.
std::string expected_driver_name(const std::string& model, PortKind port) {
  switch (port) {
    case PortKindSerial:
      return "Veltran " + model + " (Serial)";
    case PortKindUsb:
      return "Veltran " + model + " (USB)";
    default:
      return "Veltran " + model;
  }
}

// Builds the NUL-separated, double-NUL-ended list form: {"a","b"} gives "a\0b\0\0".
std::string multi_string(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += name + '\0';
  return text + '\0';
}

class ShippedDescription : public ::testing::TestWithParam<Arch> {
 protected:
  // The x64 instance runs on a "7" machine and the x86 instance on an "xp" machine; the fixture
  // member exists before the test body creates its manager.
  ShippedDescription() : machine_(machine_spec(GetParam() == Arch::x64 ? "7" : "xp", GetParam())) {}
  bool windows64() const { return GetParam() == Arch::x64; }
  MediumMachine machine_;
};

TEST_P(ShippedDescription, EveryModelOsPortAndFlavourYieldsItsDriverAndPrinter) {
  CPrinterInfManager manager;
  ASSERT_EQ(manager.SetupIniPath(), "C:\\Drivane\\DRVCONFIG\\setup.ini");
  // GDISTDSign is unset on the shipped medium, so below the raster flag alone picks the flavour.
  ASSERT_FALSE(manager.GdiStdSign());
  for (const auto& model : kModels) {
    // SetSeries must come before the reads, since the model's sections live in its series file.
    manager.SetSeries(model.series);
    for (OsType os : kOsTypes) {
      for (PortKind port : kPortKinds) {
        for (bool raster : {false, true}) {
          // Labels a failure with the combination, for example "RKT-50.XP port 2 GDI".
          SCOPED_TRACE(std::string(model.name) + OsSectionSuffix(os) + " port " + std::to_string(port) +
                       (raster ? " GDI" : " STD"));
          const std::string data = raster ? "Wvx3364G.gpd" : "Wvx3364.gpd";

          const DriverFileSet files = manager.ReadFileSet(model.name, os, raster, port);
          EXPECT_EQ(files.driverPath, "UNIDRV.DLL");
          EXPECT_EQ(files.dataFile, data);
          EXPECT_EQ(files.configFile, "UNIDRVUI.DLL");
          EXPECT_EQ(files.helpFile, "UNIDRV.HLP");
          // The STD flavour names no processor DLL and reads back the "0" default of an unset key.
          EXPECT_EQ(files.processorDLLName, raster ? "KVPRINT.DLL" : "0");
          EXPECT_EQ(files.dataFileDLLName, "Wvx3364res.dll");
          EXPECT_EQ(files.dataOemuniDLL, "Wvx3364.dll");
          EXPECT_EQ(files.dataOemuniini, "Wvx3364.ini");
          EXPECT_EQ(files.dataOemuiDLL, "Wvx3364UI.dll");
          EXPECT_EQ(files.controlFontFile, "Wvx3364CONTROL.dat");
          EXPECT_EQ(files.usbInternalID, "0");
          // Nine language slots; the unused ones hold "0".
          const std::array<std::string, 9> languages = {"LANGUAGE_ThermalWvx3364.dat",
                                                        "ENG_Wvx3364.res",
                                                        "CHN_Wvx3364.res",
                                                        "CHF_Wvx3364.res",
                                                        "PT_Wvx3364.res",
                                                        "0",
                                                        "0",
                                                        "0",
                                                        "0"};
          EXPECT_EQ(files.languageResourceFiles, languages);
          EXPECT_EQ(files.driverlogViewer, "ORVADriverlogViewer.exe");
          EXPECT_EQ(files.driverlogINI, "ORVADriverlog.ini");

          DriverInfo3 driver = manager.ReadDriverInfo(model.name, os, raster, port);
          EXPECT_EQ(driver.version, 3u);
          EXPECT_EQ(driver.name, expected_driver_name(model.name, port));
          EXPECT_EQ(driver.driverPath, "UNIDRV.DLL");
          EXPECT_EQ(driver.dataFile, data);
          EXPECT_EQ(driver.configFile, "UNIDRVUI.DLL");
          EXPECT_EQ(driver.helpFile, "UNIDRV.HLP");
          // The order is the data file, the three shared Unidrv files, then the resource DLL, UI
          // DLL, uni DLL and ini file.
          EXPECT_EQ(driver.dependentFiles,
                    multi_string({data, "TTFSUB.GPD", "UNIRES.DLL", "STDNAMES.GPD", "Wvx3364res.dll", "Wvx3364UI.dll",
                                  "Wvx3364.dll", "Wvx3364.ini"}));
          EXPECT_FALSE(driver.monitorName);
          // The pointer equality shows the record borrows driver's own string storage, so driver
          // must outlive record.
          const DRIVER_INFO_3A record = AsDriverInfo3A(driver);
          EXPECT_EQ(record.pEnvironment, nullptr);
          EXPECT_EQ(record.pMonitorName, nullptr);
          EXPECT_EQ(record.pDefaultDataType, nullptr);
          EXPECT_EQ(record.pDependentFiles, driver.dependentFiles.data());

          const PrinterInfo2 printer = manager.ReadPrinterInfo(model.name, os, raster, port);
          EXPECT_EQ(printer.printerName, model.name);
          EXPECT_EQ(printer.driverName, expected_driver_name(model.name, port));
          EXPECT_EQ(printer.printProcessor, raster ? "KVPrint" : "WinPrint");
          // Vista and later expect 2112, earlier types 64.
          EXPECT_EQ(printer.attributes, os >= OsTypeVista ? 2112u : 64u);
          // The description leaves the port name empty.
          EXPECT_TRUE(printer.portName.empty());

          // Every shipped model, OS type and flavour is expected to rely on the shared Unidrv
          // files.
          EXPECT_TRUE(manager.UsesSharedUnidrvFiles(model.name, os, raster));
        }
      }
    }
  }
}

TEST_P(ShippedDescription, MonitorsFollowTheOsSuffix) {
  const CPrinterInfManager manager;
  for (OsType os : kOsTypes) {
    SCOPED_TRACE(OsMonitorSuffix(os));
    // From Vista on, each monitor version is one higher.
    const bool vista_on = os >= OsTypeVista;
    const MonitorSet monitors = manager.ReadMonitors(os);
    EXPECT_EQ(monitors.serialName, "KVCOM Port");
    EXPECT_EQ(monitors.serialDllName, "KVPORT.DLL");
    EXPECT_EQ(monitors.serialUiDllName, "KVPORTUI.DLL");
    EXPECT_EQ(monitors.serialVersion, vista_on ? 4 : 3);
    EXPECT_EQ(monitors.usbName, "KVUSB Port");
    EXPECT_EQ(monitors.usbDllName, "KVUSBMON.DLL");
    EXPECT_EQ(monitors.usbUiDllName, "0");
    EXPECT_EQ(monitors.usbVersion, vista_on ? 5 : 4);
    for (PortKind port : kPortKinds) {
      const LanguageMonitor language = manager.ReadLanguageMonitor(os, port);
      // A language monitor exists only for USB ports, and not on Windows 2000.
      if (port != PortKindUsb || os == OsType2000) {
        EXPECT_EQ(language.name, "") << port;
        EXPECT_EQ(language.dllName, "") << port;
        EXPECT_EQ(language.version, 0) << port;
      } else {
        EXPECT_EQ(language.name, "KVUSB Language Monitor");
        EXPECT_EQ(language.dllName, "KVLMON.DLL");
        EXPECT_EQ(language.version, vista_on ? 3 : 2);
      }
    }
  }
  EXPECT_EQ(manager.PackageProcessorVersion(), 3);
}

// Every file a description names is on the medium in the folder of the Windows width, except the shared
// Unidrv files, which the setup program takes from Windows.
TEST_P(ShippedDescription, EveryNamedFileIsOnTheMedium) {
  CPrinterInfManager manager;
  // The 32-bit and 64-bit files sit in separate medium folders.
  const std::string folder = windows64() ? "W64\\" : "W32\\";
  auto expect_on_medium = [&](const std::string& name) {
    // Empty names and the "0" default of unset keys name no file.
    if (name.empty() || name[0] == '0') return;
    // This is a substring test, so "UNIDRVUI.DLL" and "UNIDRV.HLP" are skipped as well.
    for (const char* shared : {"UNIDRV", "STDNAMES", "TTFSUB", "UNIRES"})
      if (name.find(shared) != std::string::npos) return;
    EXPECT_TRUE(std::filesystem::is_regular_file(machine_.medium_file(folder + name))) << folder << name;
  };
  // Entries are numbered from 1 to ModelCount inclusive; each must carry a series suffix, or its
  // file could not be found.
  for (int n = 1; n <= manager.ModelCount(); ++n) {
    const SeriesModel model = manager.ModelEntry(n);
    ASSERT_NE(model.series, SeriesNone) << n;
    manager.SetSeries(model.series);
    for (OsType os : kOsTypes)
      for (bool raster : {false, true}) {
        // Only USB is read: with GDISTDSign unset, the first test shows the file set does not
        // change with the port.
        const DriverFileSet files = manager.ReadFileSet(model.name, os, raster, PortKindUsb);
        for (const std::string* name :
             {&files.driverPath, &files.dataFile, &files.configFile, &files.helpFile, &files.processorDLLName,
              &files.dataFileDLLName, &files.dataOemuniDLL, &files.dataOemuniini, &files.dataOemuiDLL,
              &files.controlFontFile, &files.usbInternalID, &files.driverlogViewer, &files.driverlogINI})
          expect_on_medium(*name);
        for (const auto& name : files.languageResourceFiles) expect_on_medium(name);
      }
  }
  for (OsType os : kOsTypes) {
    const MonitorSet monitors = manager.ReadMonitors(os);
    for (const std::string* name :
         {&monitors.serialDllName, &monitors.serialUiDllName, &monitors.usbDllName, &monitors.usbUiDllName})
      expect_on_medium(*name);
    expect_on_medium(manager.ReadLanguageMonitor(os, PortKindUsb).dllName);
  }
  // The class-install INF for the machine's width must be on the medium too.
  EXPECT_TRUE(std::filesystem::is_regular_file(machine_.medium_file(ClassInstallInfRelativePath(windows64()))));
}

// Names the instances "x86" and "x64" instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Widths, ShippedDescription, ::testing::Values(Arch::x86, Arch::x64),
                         [](const auto& param) { return param.param == Arch::x64 ? "x64" : "x86"; });

class Description : public ::testing::Test {
 protected:
  MediumMachine machine_;
};

TEST_F(Description, TheGdiStdSignForcesGdiOnSerialAndStdOnUsb) {
  // The key is written before the manager is created, and the assertion that follows checks the
  // manager took it in.
  machine_.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "GDISTDSign", "1");
  CPrinterInfManager manager;
  ASSERT_TRUE(manager.GdiStdSign());
  manager.SetSeries(SeriesReceipt);
  struct Case {
    PortKind port;
    bool raster;
    const char* data_file;
    const char* driver_name;
  } const cases[] = {
      {PortKindUsb, true, "Wvx3364.gpd", "Veltran RKT-50 (USB)"},
      {PortKindUsb, false, "Wvx3364.gpd", "Veltran RKT-50 (USB)"},
      {PortKindSerial, false, "Wvx3364G.gpd", "Veltran RKT-50 (Serial)"},
      {PortKindSerial, true, "Wvx3364G.gpd", "Veltran RKT-50 (Serial)"},
      {PortKindParallel, true, "Wvx3364G.gpd", "Veltran RKT-50"},
      {PortKindParallel, false, "Wvx3364.gpd", "Veltran RKT-50"},
      {PortKindNetwork, true, "Wvx3364G.gpd", "Veltran RKT-50"},
      {PortKindNetwork, false, "Wvx3364.gpd", "Veltran RKT-50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.port) + (c.raster ? " raster" : ""));
    EXPECT_EQ(manager.ReadFileSet("RKT-50", OsTypeWin7, c.raster, c.port).dataFile, c.data_file);
    const DriverInfo3 driver = manager.ReadDriverInfo("RKT-50", OsTypeWin7, c.raster, c.port);
    EXPECT_EQ(driver.dataFile, c.data_file);
    EXPECT_EQ(driver.name, c.driver_name);
    // The print processor follows the chosen data file, not the raster flag passed in.
    const bool gdi = std::string(c.data_file) == "Wvx3364G.gpd";
    EXPECT_EQ(manager.ReadPrinterInfo("RKT-50", OsTypeWin7, c.raster, c.port).printProcessor,
              gdi ? "KVPrint" : "WinPrint");
  }
}

// A driver section written for the cases: GDI2KDDKDEV decides the dependent files, "0" values are left
// out, and file names that lead out of the medium are refused.
constexpr char kTestSeries[] =
    "[T-1.XP]\r\nGDI2KDDKDEV=1\r\nSTD2KDDKDEV=0\r\nGDIDataFile=t1.gpd\r\nGDIDataFileDLLName=0\r\n"
    "GDIDataOemuiDLL=t1ui.dll\r\nGDIDataOemuniDLL=0\r\nGDIDataOemuniini=t1.ini\r\n"
    "STDDataFile=t1s.gpd\r\nSTDDataOemuiDLL=t1sui.dll\r\n"
    "[T-2.XP]\r\nGDI2KDDKDEV=0\r\nSTD2KDDKDEV=1\r\nGDIDataFile=t2.gpd\r\nSTDDataFile=t2.gpd\r\n"
    "[T-3.Vista]\r\nGDI2KDDKDEV=1\r\nGDIDriverPath=..\\..\\Windows\\System32\\evil.dll\r\n"
    "GDIDataFile=C:\\evil.gpd\r\nGDIConfigFile=sub/evil.dll\r\nGDIHelpFile=D:evil.hlp\r\n"
    "GDIDataFileDLLName=..\r\nGDIDataOemuiDLL=t3ui.dll\r\nControlFontFile=\\\\server\\share\\f.dat\r\n"
    "LanguageResourceFile1=..\\ENG.res\r\nDriverlogViewer=ORVADriverlogViewer.exe\r\n"
    "[T-4.XP]\r\nGDI2KDDKDEV=1\r\nGDIDataFile=a-long-name-of-sixty-characters-for-the-data-file-of-t4.gpd\r\n"
    "GDIDataFileDLLName=a-long-name-of-sixty-characters-for-the-resources-of-t4.dll\r\n"
    "GDIDataOemuiDLL=a-long-name-of-sixty-characters-for-the-plug-in-of-t4.dll\r\n"
    "GDIDataOemuniDLL=uni.dll\r\n";

TEST_F(Description, DependentFilesFollowGdi2kddkdevAndLeaveOutUnsetFiles) {
  // Replaces the receipt series file, so only the sections of kTestSeries exist for
  // SetSeries(SeriesReceipt).
  machine_.write("DRVCONFIG\\setup_receipt_64.ini", kTestSeries);
  CPrinterInfManager manager;
  manager.SetSeries(SeriesReceipt);
  // GDIDataFileDLLName and GDIDataOemuniDLL are "0", so they are left out and the list closes up
  // around them.
  EXPECT_EQ(manager.ReadDriverInfo("T-1", OsTypeXP, true, PortKindParallel).dependentFiles,
            multi_string({"t1.gpd", "TTFSUB.GPD", "UNIRES.DLL", "STDNAMES.GPD", "t1ui.dll", "t1.ini"}));
  // The STD flavour takes its own files, but GDI2KDDKDEV still decides.
  EXPECT_EQ(manager.ReadDriverInfo("T-1", OsTypeXP, false, PortKindParallel).dependentFiles,
            multi_string({"t1s.gpd", "TTFSUB.GPD", "UNIRES.DLL", "STDNAMES.GPD", "t1sui.dll"}));
  // Unlike the dependent files, the shared-file answer follows the flavour's own key:
  // STD2KDDKDEV=0 gives false for T-1 STD, while T-2 STD gives true.
  EXPECT_FALSE(manager.UsesSharedUnidrvFiles("T-1", OsTypeXP, false));
  EXPECT_TRUE(manager.UsesSharedUnidrvFiles("T-1", OsTypeXP, true));
  // GDI2KDDKDEV 0: no dependent files, even though STD2KDDKDEV says 1.
  DriverInfo3 t2 = manager.ReadDriverInfo("T-2", OsTypeXP, false, PortKindParallel);
  // No list at all is an empty string, not a lone double NUL, and the record then carries a null
  // pointer.
  EXPECT_EQ(t2.dependentFiles, "");
  EXPECT_EQ(AsDriverInfo3A(t2).pDependentFiles, nullptr);
  EXPECT_TRUE(manager.UsesSharedUnidrvFiles("T-2", OsTypeXP, false));
  // The dependent files only exist for OS types 2...7.
  EXPECT_EQ(manager.ReadDriverInfo("T-1", OsTypeNT, true, PortKindParallel).dependentFiles, "");
  // The list holds 200 characters with its NULs: a name that no longer fits ends it, well formed.
  const std::string t4 = manager.ReadDriverInfo("T-4", OsTypeXP, true, PortKindParallel).dependentFiles;
  // The kept names take 155 characters with their NULs. The next name, the 58-character plug-in,
  // would pass 200, so the list stops there and "uni.dll" is dropped even though it alone would
  // fit.
  EXPECT_EQ(DependentFileNames(t4),
            (std::vector<std::string>{"a-long-name-of-sixty-characters-for-the-data-file-of-t4.gpd", "TTFSUB.GPD",
                                      "UNIRES.DLL", "STDNAMES.GPD",
                                      "a-long-name-of-sixty-characters-for-the-resources-of-t4.dll"}));
  EXPECT_LE(t4.size(), 200u);
  // Even when cut short, the list still ends in the double NUL.
  EXPECT_EQ(t4.substr(t4.size() - 2), std::string(2, '\0'));
}

TEST_F(Description, FileNamesLeadingOutOfTheMediumAreRefused) {
  machine_.write("DRVCONFIG\\setup_receipt_64.ini", kTestSeries);
  // The monitor keys of setup.ini go through the same check as the series file names.
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.Vista", "COMMONitorPDLLName", "..\\..\\evil.dll");
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.Vista", "USBMONitorPUIDLLName", "C:\\evil.dll");
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.Vista", "USBLMONitorDLLName", "x/../../evil.dll");
  CPrinterInfManager manager;
  manager.SetSeries(SeriesReceipt);
  // Parent steps, drive letters, forward slashes and UNC paths all read back as empty; plain names
  // pass.
  const DriverFileSet files = manager.ReadFileSet("T-3", OsTypeVista, true, PortKindUsb);
  EXPECT_EQ(files.driverPath, "");
  EXPECT_EQ(files.dataFile, "");
  EXPECT_EQ(files.configFile, "");
  EXPECT_EQ(files.helpFile, "");
  EXPECT_EQ(files.dataFileDLLName, "");
  EXPECT_EQ(files.controlFontFile, "");
  EXPECT_EQ(files.languageResourceFiles[0], "");
  EXPECT_EQ(files.dataOemuiDLL, "t3ui.dll");
  EXPECT_EQ(files.driverlogViewer, "ORVADriverlogViewer.exe");
  const DriverInfo3 driver = manager.ReadDriverInfo("T-3", OsTypeVista, true, PortKindUsb);
  EXPECT_EQ(driver.driverPath, "");
  EXPECT_EQ(driver.dataFile, "");
  // A refused data file is left out of the list rather than stored as an empty entry.
  EXPECT_EQ(driver.dependentFiles, multi_string({"TTFSUB.GPD", "UNIRES.DLL", "STDNAMES.GPD", "t3ui.dll"}));
  const MonitorSet monitors = manager.ReadMonitors(OsTypeVista);
  EXPECT_EQ(monitors.serialDllName, "");
  EXPECT_EQ(monitors.usbUiDllName, "");
  // Keys that were not overwritten keep their shipped values.
  EXPECT_EQ(monitors.usbDllName, "KVUSBMON.DLL");
  const LanguageMonitor language = manager.ReadLanguageMonitor(OsTypeVista, PortKindUsb);
  EXPECT_EQ(language.name, "KVUSB Language Monitor");
  // The name of the language monitor is kept even though its DLL name is refused.
  EXPECT_EQ(language.dllName, "");
}

TEST_F(Description, ALanguageMonitorIsAbsentOnlyWhenAllThreeKeysAreOneCharacter) {
  // Passing nullptr removes the key, so the reads below return the defaults "0" and 0.
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.XP", "USBLMONitorDLLName", nullptr);
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.XP", "USBLMONitorVersion", nullptr);
  const CPrinterInfManager manager;
  const LanguageMonitor named_only = manager.ReadLanguageMonitor(OsTypeXP, PortKindUsb);
  EXPECT_EQ(named_only.name, "KVUSB Language Monitor");
  // A long name keeps the monitor, even with its DLL name still at the default "0".
  EXPECT_EQ(named_only.dllName, "0");
  EXPECT_EQ(named_only.version, 0);
  // The const manager sees this change on its next call, so the monitor keys are read on each
  // call.
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.XP", "USBLMONitorName", "L");
  const LanguageMonitor one_character = manager.ReadLanguageMonitor(OsTypeXP, PortKindUsb);
  EXPECT_EQ(one_character.name, "");
  EXPECT_EQ(one_character.dllName, "");
}

TEST_F(Description, AMissingSeriesFileGivesTheDefaults) {
  // Without the file, every read falls back to the "0" default of its key.
  machine_.remove("DRVCONFIG\\setup_label_64.ini");
  CPrinterInfManager manager;
  manager.SetSeries(SeriesLabel);
  const DriverFileSet files = manager.ReadFileSet("LBL-40", OsTypeWin7, true, PortKindUsb);
  EXPECT_EQ(files.dataFile, "0");
  EXPECT_EQ(files.configFile, "0");
  const DriverInfo3 driver = manager.ReadDriverInfo("LBL-40", OsTypeWin7, true, PortKindUsb);
  // The driver name reads as "0" as well, the dependent list stays empty and the attributes parse
  // to 0.
  EXPECT_EQ(driver.name, "0");
  EXPECT_EQ(driver.dependentFiles, "");
  const PrinterInfo2 printer = manager.ReadPrinterInfo("LBL-40", OsTypeWin7, true, PortKindUsb);
  EXPECT_EQ(printer.printProcessor, "0");
  EXPECT_EQ(printer.attributes, 0u);
  EXPECT_FALSE(manager.UsesSharedUnidrvFiles("LBL-40", OsTypeWin7, true));
}

TEST_F(Description, SeriesFilesAreFoundWhateverTheCaseOfTheirNames) {
  // The lookup of a series file must not depend on the case of its name.
  machine_.rename("DRVCONFIG\\setup_ticket_64.ini", "setup_Ticket_64.ini");
  machine_.rename("DRVCONFIG\\setup_embedded_64.ini", "SETUP_EMBEDDED_64.INI");
  CPrinterInfManager manager;
  manager.SetSeries(SeriesTicket);
  EXPECT_EQ(manager.ReadDriverInfo("TKT-60", OsTypeWin7, false, PortKindUsb).name, "Veltran TKT-60 (USB)");
  // Calling SetSeries again switches to another series file on the same manager.
  manager.SetSeries(SeriesEmbedded);
  EXPECT_EQ(manager.ReadPrinterInfo("EMB-24", OsTypeWin7, true, PortKindSerial).printProcessor, "KVPrint");
}

TEST_F(Description, AttributesAreASignedDecimalValue) {
  machine_.write("DRVCONFIG\\setup_receipt_64.ini",
                 "[A.XP]\r\nATTRIBUTES=-1\r\n[B.XP]\r\nATTRIBUTES=0x40\r\n[C.XP]\r\nATTRIBUTES=4160 local\r\n");
  CPrinterInfManager manager;
  manager.SetSeries(SeriesReceipt);
  // "-1" parses to -1 and reads as an unsigned 0xFFFFFFFF.
  EXPECT_EQ(manager.ReadPrinterInfo("A", OsTypeXP, false, PortKindParallel).attributes, 0xFFFFFFFFu);
  // Decimal parsing stops at 'x', leaving 0.
  EXPECT_EQ(manager.ReadPrinterInfo("B", OsTypeXP, false, PortKindParallel).attributes, 0u);
  // Trailing text after the digits is ignored.
  EXPECT_EQ(manager.ReadPrinterInfo("C", OsTypeXP, false, PortKindParallel).attributes, 4160u);
}

}  // namespace
}  // namespace setup_config::testing
