// The readers of setup.ini and the series files: the model line-up that ships, defaults for missing
// files, sections and keys, the 200-character buffer, the decimal reading of integers, the port
// sections, the class-install INF and the small tables (OS suffixes, port kinds).
#include "setup_ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "medium_machine.h"
#include "package_paths.h"
#include "printer_inf_manager.h"

namespace setup_config::testing {
namespace {

// Each test builds a fresh default MediumMachine, so keys changed with set_key or files removed
// never carry into the next test.
class SetupIni : public ::testing::Test {
 protected:
  MediumMachine machine_;
};

// ModelEntry is 1-based: n runs from 1 to ModelCount and is compared with expected[n - 1].
TEST_F(SetupIni, TheShippedLineUpListsEveryModelInItsSeries) {
  const CPrinterInfManager manager;
  struct Entry {
    SeriesIndex series;
    const char* name;
  } const expected[] = {{SeriesReceipt, "RKT-50"},  {SeriesReceipt, "RKT-58"}, {SeriesReceipt, "RKT-70X"},
                        {SeriesReceipt, "RKT-80"},  {SeriesReceipt, "RKT-40"}, {SeriesTicket, "TKT-30"},
                        {SeriesTicket, "TKT-60"},   {SeriesTicket, "TKT-80"},  {SeriesLabel, "LBL-20"},
                        {SeriesLabel, "LBL-40"},    {SeriesLabel, "LBL-60"},   {SeriesEmbedded, "EMB-10"},
                        {SeriesEmbedded, "EMB-24"}, {SeriesEmbedded, "EMB-58"}};
  // ASSERT ends the test on a count mismatch, so the loop below never indexes past the end of
  // expected.
  ASSERT_EQ(manager.ModelCount(), static_cast<int>(std::size(expected)));
  for (int n = 1; n <= manager.ModelCount(); ++n) {
    const SeriesModel model = manager.ModelEntry(n);
    EXPECT_EQ(model.series, expected[n - 1].series) << n;
    EXPECT_EQ(model.name, expected[n - 1].name) << n;
  }
  const SeriesModel preselected = manager.DefaultModel();
  EXPECT_EQ(preselected.series, SeriesReceipt);
  EXPECT_EQ(preselected.name, "RKT-50");
  // ReadDeviceInt and ReadDeviceString read keys of the DEVICENAME section of setup.ini.
  EXPECT_EQ(ReadDeviceInt("Supported32OR64"), 0);
  EXPECT_EQ(ReadDeviceInt("LOADLICENSE"), 1);
  EXPECT_EQ(ReadDeviceInt("SupportedUSBMODE"), 2);
  EXPECT_EQ(ReadDeviceString("Inffilename"), "KVPrinter");
}

// The cases fix the split rule. Suffixes are tried in the order receipt, ticket, label, embedded,
// and the first one found wins. The name is the text before "-<suffix>", and text after the suffix
// is dropped. Matching is case-sensitive. For example, "RKT-50-TicketPrinter" yields the ticket
// series with the name "RKT-50", while "rkt-receiptprinter" yields no series.
TEST_F(SetupIni, ModelEntriesAreSplitAtTheFirstSuffixInSeriesOrder) {
  struct Case {
    const char* entry;
    SeriesIndex series;
    const char* name;
  } const cases[] = {
      {"RKT-50-TicketPrinter", SeriesTicket, "RKT-50"},
      {"RKT-60", SeriesNone, ""},
      {"0", SeriesNone, ""},
      {"LBL-1-LabelPrinter", SeriesLabel, "LBL-1"},
      {"K-EmbeddedPrinter", SeriesEmbedded, "K"},
      // The receipt suffix is searched first wherever it stands.
      {"A-LabelPrinter-ReceiptPrinter", SeriesReceipt, "A-LabelPrinter"},
      {"B-TicketPrinter Plus", SeriesTicket, "B"},
      {"-ReceiptPrinter", SeriesReceipt, ""},
      {"rkt-receiptprinter", SeriesNone, ""},
  };
  for (const auto& c : cases) {
    const SeriesModel model = ParseModelEntry(c.entry);
    EXPECT_EQ(model.series, c.series) << c.entry;
    EXPECT_EQ(model.name, c.name) << c.entry;
  }
}

// The shipped line-up has 14 entries, so 15 is one past the end. Each iteration constructs a new
// manager, so the key just written is read again.
TEST_F(SetupIni, ADefaultNameOutsideTheEntriesSelectsNoModel) {
  for (const char* value : {"0", "15", "-1", "first"}) {
    machine_.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "DEFAULTNAME", value);
    EXPECT_EQ(CPrinterInfManager().DefaultModel().series, SeriesNone) << value;
  }
}

// Missing keys read as 0 for integers, as "0" for device strings, or as the explicit default
// passed in, such as "ERR".
TEST_F(SetupIni, MissingFilesSectionsAndKeysGiveTheirDefaults) {
  EXPECT_EQ(ReadDeviceInt("NoSuchKey"), 0);
  EXPECT_EQ(ReadDeviceString("NoSuchKey"), "0");
  EXPECT_EQ(ReadSetupInt(kSetupIniRelativePath, "NoSuchSection", "DEVICENUMBER"), 0);
  EXPECT_EQ(ReadSetupString(kSetupIniRelativePath, "USBCLASSPRINTER", "RKT-50(U)9", "ERR"), "ERR");
  EXPECT_EQ(ReadUsbClassPrinterId("RKT-50", 1), "USBPRINT\\VeltranRKT-50F1C2");
  EXPECT_EQ(ReadUsbClassPrinterId("EMB-58", 1), "ERR");
  // ReadSupportedUsbDevice gives a different value for each of these USB port names, and 0 for one
  // it does not know.
  EXPECT_EQ(ReadSupportedUsbDevice("USB_RKT-50_3"), 2);
  EXPECT_EQ(ReadSupportedUsbDevice("USB_RKT-70_2"), 1);
  EXPECT_EQ(ReadSupportedUsbDevice("USB_RKT-70X_2"), 0);

  // Once setup.ini is gone, the manager has no models. ModelEntry(1) then lies outside the range
  // and yields SeriesNone.
  machine_.remove("DRVCONFIG\\setup.ini");
  const CPrinterInfManager manager;
  EXPECT_EQ(manager.ModelCount(), 0);
  EXPECT_EQ(manager.ModelEntry(1).series, SeriesNone);
  EXPECT_EQ(manager.PackageProcessorVersion(), 0);
  EXPECT_FALSE(manager.GdiStdSign());
  EXPECT_EQ(ReadDeviceString("Inffilename"), "0");
  EXPECT_EQ(ReadUsbClassPrinterId("RKT-50", 1), "ERR");
  const MonitorSet monitors = manager.ReadMonitors(OsTypeWin7);
  EXPECT_EQ(monitors.serialName, "0");
  EXPECT_EQ(monitors.usbVersion, 0);
  // The language monitor name defaults to an empty string, unlike the "0" of the other string
  // reads.
  EXPECT_EQ(manager.ReadLanguageMonitor(OsTypeWin7, PortKindUsb).name, "");
}

// String values are read into 200-character buffers and keep 199 characters. Monitor, driver and
// processor names keep 49 characters, so their buffers hold 50.
TEST_F(SetupIni, LongValuesAreCutToTheirBuffers) {
  const std::string long_name(250, 'N');
  machine_.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "DEVICENAME2",
                   (std::string(230, 'M') + "-TicketPrinter").c_str());
  machine_.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "DEVICENAME3",
                   (std::string(190, 'M') + "-LabelPrinter").c_str());
  machine_.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "Inffilename", long_name.c_str());
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.Win7", "COMMONitorPName", long_name.c_str());
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.Win7", "USBMONitorPDLLName", long_name.c_str());
  // Of the twelve digits, only 123456789 is read, so the version buffer keeps nine characters plus
  // the terminator.
  machine_.set_key("DRVCONFIG\\setup.ini", "COMMON-MONITOR.Win7", "COMMONitorVersion", "123456789012");
  machine_.set_key("DRVCONFIG\\setup_receipt_64.ini", "RKT-50.Win7", "DriverNameU", long_name.c_str());
  machine_.set_key("DRVCONFIG\\setup_receipt_64.ini", "RKT-50.Win7", "GDIDataFile", long_name.c_str());
  machine_.set_key("DRVCONFIG\\setup_receipt_64.ini", "RKT-50.Win7", "GDIPrintProcessor", long_name.c_str());

  EXPECT_EQ(ReadDeviceString("Inffilename"), std::string(199, 'N'));
  const CPrinterInfManager manager;
  // The suffix lies beyond the 199 characters read: the entry has no series.
  EXPECT_EQ(manager.ModelEntry(2).series, SeriesNone);
  EXPECT_EQ(manager.ModelEntry(3).series, SeriesNone);
  const MonitorSet monitors = manager.ReadMonitors(OsTypeWin7);
  EXPECT_EQ(monitors.serialName, std::string(49, 'N'));
  EXPECT_EQ(monitors.usbDllName, std::string(199, 'N'));
  EXPECT_EQ(monitors.serialVersion, 123456789);

  // SetSeries selects the series file. On this default 64-bit machine that is
  // setup_receipt_64.ini. The section is the model name plus the OS suffix, here "RKT-50.Win7".
  CPrinterInfManager receipt;
  receipt.SetSeries(SeriesReceipt);
  EXPECT_EQ(receipt.ReadDriverInfo("RKT-50", OsTypeWin7, true, PortKindUsb).name, std::string(49, 'N'));
  EXPECT_EQ(receipt.ReadFileSet("RKT-50", OsTypeWin7, true, PortKindUsb).dataFile, std::string(199, 'N'));
  EXPECT_EQ(receipt.ReadPrinterInfo("RKT-50", OsTypeWin7, true, PortKindUsb).printProcessor, std::string(49, 'N'));
}

// The cases fix the rule. Leading blanks and one sign are accepted, and reading stops at the first
// non-digit. There is no hex prefix, so "0x10" gives 0. A blank after the sign gives 0. Values
// beyond int saturate at INT_MAX or INT_MIN, as in "2147483648" reading as INT_MAX.
TEST_F(SetupIni, IntegersAreReadAsTheCLibraryReadsDecimalText) {
  struct Case {
    const char* text;
    int value;
  } const cases[] = {
      {"0", 0},
      {"12", 12},
      {"-7", -7},
      {"+3", 3},
      {"  42", 42},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"0x10", 0},
      {"1.5", 1},
      {"- 5", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
      {"99999999999999999999", INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(SetupIni, PortSectionsOfTheShippedModels) {
  // The second argument picks the _64 series file.
  const std::string receipt = SeriesFileRelativePath(SeriesReceipt, true);
  EXPECT_EQ(receipt, "DRVCONFIG\\setup_receipt_64.ini");
  const PortSection rkt50 = ReadPortSection(receipt, "RKT-50");
  EXPECT_EQ(rkt50.usbSupported, 1);
  EXPECT_EQ(rkt50.lptSupported, 1);
  EXPECT_EQ(rkt50.comSupported, 1);
  EXPECT_EQ(rkt50.netSupported, 1);
  EXPECT_EQ(rkt50.rasterVisiable, 0);
  EXPECT_EQ(rkt50.advancedSetup, 1);
  EXPECT_EQ(rkt50.baudRate, 9600);
  const PortSection rkt40 = ReadPortSection(receipt, "RKT-40");
  // OS support is kept per OS, so RKT-40 is refused on one OS and accepted on others.
  EXPECT_FALSE(PortSectionSupportsOs(rkt40, OsTypeWin7));
  EXPECT_TRUE(PortSectionSupportsOs(rkt40, OsType2008));
  EXPECT_TRUE(PortSectionSupportsOs(rkt40, OsTypeXP));
  EXPECT_FALSE(PortSectionSupportsOs(rkt40, OsTypeNT));
  // TKT-60 has no BaudRate: 0, which the port page shows as 38400.
  EXPECT_EQ(ReadPortSection(SeriesFileRelativePath(SeriesTicket, true), "TKT-60").baudRate, 0);
  // Passing false picks the 32-bit series file, setup_embedded.ini.
  const PortSection emb24 = ReadPortSection(SeriesFileRelativePath(SeriesEmbedded, false), "EMB-24");
  EXPECT_EQ(emb24.advancedSetup, 0);
  EXPECT_EQ(emb24.lptSupported, 0);
  EXPECT_EQ(emb24.baudRate, 57600);
  // For a model without a section, the four fields are summed and compared with 0.
  const PortSection missing = ReadPortSection(receipt, "RKT-99");
  EXPECT_EQ(missing.usbSupported + missing.lptSupported + missing.comSupported + missing.baudRate, 0);
}

// The class-install INF is named by the Inffilename value followed by 32.inf or 64.inf, inside W32
// or W64.
TEST_F(SetupIni, TheClassInstallInfComesFromInffilename) {
  EXPECT_EQ(ClassInstallInfRelativePath(false), "W32\\KVPrinter32.inf");
  EXPECT_EQ(ClassInstallInfRelativePath(true), "W64\\KVPrinter64.inf");
  struct Case {
    const char* value;  // nullptr: the key is absent
    const char* w32;
    const char* w64;
  } const cases[] = {
      {nullptr, "W32\\Setup.inf", "W64\\Setup.inf"},
      {"err", "W32\\Setup.inf", "W64\\Setup.inf"},
      {"Foo", "W32\\Foo32.inf", "W64\\Foo64.inf"},
      // Values that would lead out of the package folder count as absent.
      {"..\\..\\Windows\\inf\\evil", "W32\\Setup.inf", "W64\\Setup.inf"},
      {"C:\\evil", "W32\\Setup.inf", "W64\\Setup.inf"},
      {"D:evil", "W32\\Setup.inf", "W64\\Setup.inf"},
      {"sub/evil", "W32\\Setup.inf", "W64\\Setup.inf"},
      {"..", "W32\\Setup.inf", "W64\\Setup.inf"},
  };
  for (const auto& c : cases) {
    // A null value removes the key, which gives the absent case.
    machine_.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "Inffilename", c.value);
    EXPECT_EQ(ClassInstallInfRelativePath(false), c.w32) << (c.value ? c.value : "(absent)");
    EXPECT_EQ(ClassInstallInfRelativePath(true), c.w64) << (c.value ? c.value : "(absent)");
  }
}

// The default machine spec runs as 64-bit Windows, as IsWindows64 reports.
TEST_F(SetupIni, ThePackageIsTheFolderOfTheProgram) {
  EXPECT_EQ(PackageDirectory(), "C:\\Drivane");
  EXPECT_EQ(PackagePath("DRVCONFIG\\Left.bmp"), "C:\\Drivane\\DRVCONFIG\\Left.bmp");
  EXPECT_TRUE(IsWindows64());
}

// OS values 0 to 7 share one suffix table for series sections and monitor sections; 8 and -1 yield
// nullptr.
TEST(SetupTables, OsSuffixesPortKindsAndSeriesFiles) {
  const char* suffixes[] = {".98", ".NT", ".2K", ".XP", ".2003", ".Vista", ".2008", ".Win7"};
  for (int os = 0; os <= 7; ++os) {
    EXPECT_STREQ(OsSectionSuffix(static_cast<OsType>(os)), suffixes[os]);
    EXPECT_STREQ(OsMonitorSuffix(static_cast<OsType>(os)), suffixes[os]);
  }
  EXPECT_EQ(OsSectionSuffix(static_cast<OsType>(8)), nullptr);
  EXPECT_EQ(OsSectionSuffix(static_cast<OsType>(-1)), nullptr);

  struct Port {
    const char* name;
    std::optional<PortKind> kind;
  } const ports[] = {
      {"KVCOM1:", PortKindSerial},
      {"COM8:", PortKindSerial},
      {"LPT1:", PortKindParallel},
      {"NET:", PortKindNetwork},
      {"USB_RKT-50_1", PortKindUsb},
      {"USB_COMPACT-1_2", PortKindUsb},
      {"KVIP_10.0.0.5", std::nullopt},
      {"FILE:", std::nullopt},
      {"usb_rkt-50_1", std::nullopt},
      {"USB001", std::nullopt},
      {"", std::nullopt},
  };
  // Port kinds follow name prefixes case-sensitively. USB ports need "USB_", so "USB001" and
  // "usb_rkt-50_1" have no kind.
  for (const auto& port : ports) EXPECT_EQ(PortKindOfName(port.name), port.kind) << port.name;

  EXPECT_EQ(SeriesFileRelativePath(SeriesReceipt, false), "DRVCONFIG\\setup_receipt.ini");
  EXPECT_EQ(SeriesFileRelativePath(SeriesTicket, false), "DRVCONFIG\\setup_ticket.ini");
  EXPECT_EQ(SeriesFileRelativePath(SeriesLabel, true), "DRVCONFIG\\setup_label_64.ini");
  EXPECT_EQ(SeriesFileRelativePath(SeriesEmbedded, true), "DRVCONFIG\\setup_embedded_64.ini");
  EXPECT_EQ(SeriesFileRelativePath(SeriesNone, true), "");

  // Dots inside a name are allowed. Separators, drive colons and the bare names "." and ".." are
  // refused.
  for (const char* name : {"a.dll", "0", "LANGUAGE_ThermalWvx3364.dat", "..a", "a..b"})
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  for (const char* name : {"", ".", "..", "..\\a", "a\\b", "a/b", "C:a", "\\\\s\\x", "/etc/passwd"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

// This test builds its own 32-bit XP machine instead of using the fixture's, so the unsuffixed
// series file is read.
TEST(SetupWidth, A32BitWindowsReadsThe32BitSeriesFiles) {
  MediumMachine machine(machine_spec("xp", vwin::Arch::x86));
  EXPECT_FALSE(IsWindows64());
  CPrinterInfManager manager;
  manager.SetSeries(SeriesLabel);
  EXPECT_EQ(manager.SeriesFilePath(), "C:\\Drivane\\DRVCONFIG\\setup_label.ini");
  machine.set_key("DRVCONFIG\\setup_label.ini", "LBL-40.XP", "DriverNameN", "32-bit");
  // The network port kind reads the DriverNameN key of the "LBL-40.XP" section.
  EXPECT_EQ(manager.ReadDriverInfo("LBL-40", OsTypeXP, false, PortKindNetwork).name, "32-bit");
}

}  // namespace
}  // namespace setup_config::testing
