/*
 * Reads setup.ini and the selected series file on every query and turns the values into file sets,
 * spooler records and monitor descriptions. The constructor fixes the paths of setup.ini and of
 * every series file and reads GDISTDSign once. SetSeries must come before the driver queries,
 * which all read through DriverValue from the selected series file. Each driver query builds its
 * section from the model and the OS suffix, applies the flavour rule, then reads flavour-prefixed
 * or plain keys, and file values pass through IsPlainFileName. The As...A helpers build platform
 * records that point into the strings of the structs they are given.
 */
#include "printer_inf_manager.h"

#include <climits>

#include "package_paths.h"

namespace {

// Room of the dependent-files list, every NUL included.
constexpr std::size_t kDependentFilesChars = 200;

const char* PortDriverNameKey(PortKind port) {
  switch (port) {
    case PortKindSerial:
      return "DriverNameS";
    case PortKindParallel:
      return "DriverNameP";
    case PortKindUsb:
      return "DriverNameU";
    case PortKindNetwork:
      return "DriverNameN";
  }
  // A value outside the four kinds falls back to the parallel key.
  return "DriverNameP";
}

// For example, GDI with "DriverPath" gives the key "GDIDriverPath".
std::string FlavourKey(DriverFlavour flavour, const char* key) {
  return std::string(flavour == DriverFlavour::GDI ? "GDI" : "STD") + key;
}

bool NamesAFile(const std::string& value) {
  // Any value beginning with '0' counts as no file, the default "0" included.
  return !value.empty() && value[0] != '0';
}

// atol of a 32-bit long: the attribute bits may be written as a negative number.
DWORD AttributeBits(const std::string& text) {
  // A negative result wraps modulo 2^32 in the unsigned conversion, so -1 gives 0xFFFFFFFF.
  return static_cast<DWORD>(DecimalValue(text));
}

}  // namespace

DriverFlavour ChooseFlavour(bool raster, PortKind port, bool gdiStdSign) {
  // The GDISTDSign rule is checked before the raster flag: raster on with a USB port and the sign
  // on still gives STD.
  if (gdiStdSign && port == PortKindSerial) return DriverFlavour::GDI;
  if (gdiStdSign && port == PortKindUsb) return DriverFlavour::STD;
  return raster ? DriverFlavour::GDI : DriverFlavour::STD;
}

std::vector<std::string> DependentFileNames(const std::string& multiString) {
  std::vector<std::string> names;
  // Reading stops at the first empty name or at the end. For example, "A\0B\0\0" gives {"A", "B"},
  // and a list without its trailing NUL still yields its last name.
  for (std::size_t at = 0; at < multiString.size() && multiString[at] != '\0';) {
    const auto end = multiString.find('\0', at);
    names.push_back(multiString.substr(at, end - at));
    at = end == std::string::npos ? multiString.size() : end + 1;
  }
  return names;
}

// Takes a non-const reference because the record's members are non-const char pointers obtained
// from data().
DRIVER_INFO_3A AsDriverInfo3A(DriverInfo3& info) {
  DRIVER_INFO_3A record = {};
  record.cVersion = info.version;
  record.pName = info.name.data();
  record.pEnvironment = nullptr;
  record.pDriverPath = info.driverPath.data();
  record.pDataFile = info.dataFile.data();
  record.pConfigFile = info.configFile.data();
  record.pHelpFile = info.helpFile.data();
  // An empty list is passed as null rather than as a pointer to a lone NUL.
  record.pDependentFiles = info.dependentFiles.empty() ? nullptr : info.dependentFiles.data();
  record.pMonitorName = info.monitorName ? info.monitorName->data() : nullptr;
  record.pDefaultDataType = nullptr;
  return record;
}

PRINTER_INFO_2A AsPrinterInfo2A(PrinterInfo2& info) {
  PRINTER_INFO_2A record = {};
  record.pPrinterName = info.printerName.data();
  record.pDriverName = info.driverName.data();
  record.pPrintProcessor = info.printProcessor.data();
  record.pPortName = info.portName.data();
  record.Attributes = info.attributes;
  return record;
}

CPrinterInfManager::CPrinterInfManager() : CPrinterInfManager(PackageDirectory(), IsWindows64()) {}

CPrinterInfManager::CPrinterInfManager(std::string packageDirectory, bool windows64)
    : packageDirectory_(std::move(packageDirectory)), windows64_(windows64) {
  // Every path is fixed here from the package directory, so later changes of the working folder do
  // not move them.
  setupIniPath_ = packageDirectory_ + "\\" + kSetupIniRelativePath;
  for (int series = 0; series < kSeriesCount; ++series)
    seriesFilePaths_[series] =
        packageDirectory_ + "\\" + SeriesFileRelativePath(static_cast<SeriesIndex>(series), windows64_);
  // Read once, so a later edit of GDISTDSign in setup.ini is not seen by this object.
  gdiStdSign_ = ReadIniInt(setupIniPath_, kDeviceSection, "GDISTDSign") != 0;
}

void CPrinterInfManager::SetSeries(SeriesIndex series) {
  series_ = series;
  // A series outside 0 to kSeriesCount-1 clears the path in use.
  seriesFilePath_ = series >= 0 && series < kSeriesCount ? seriesFilePaths_[series] : std::string();
}

int CPrinterInfManager::ModelCount() const {
  return ReadIniInt(setupIniPath_, kDeviceSection, "DEVICENUMBER");
}

SeriesModel CPrinterInfManager::ModelEntry(int n) const {
  const std::string key = "DEVICENAME" + std::to_string(n);
  // A missing entry reads as "0" before it is split.
  return ParseModelEntry(ReadIniString(setupIniPath_, kDeviceSection, key.c_str(), "0"));
}

SeriesModel CPrinterInfManager::DefaultModel() const {
  // DEFAULTNAME holds an entry number: a value of 2 selects DEVICENAME2.
  return ModelEntry(ReadIniInt(setupIniPath_, kDeviceSection, "DEFAULTNAME"));
}

int CPrinterInfManager::PackageProcessorVersion() const {
  return ReadIniInt(setupIniPath_, "ProcessorVersion", "DriverVersion");
}

std::string CPrinterInfManager::DriverSection(const std::string& model, OsType os) const {
  const char* suffix = OsSectionSuffix(os);
  // A null suffix leaves the section named by the model alone.
  return model + (suffix ? suffix : "");
}

std::string CPrinterInfManager::DriverValue(const std::string& section, const char* key, int bufferChars) const {
  // Missing keys read as "0", which NamesAFile and the callers treat as no value.
  return ReadIniString(seriesFilePath_, section.c_str(), key, "0", bufferChars);
}

// A file name that would lead out of the package folder is refused: it reads as empty, which the
// copy steps skip and which a mandatory file reports as missing.
std::string CPrinterInfManager::DriverFileValue(const std::string& section, const char* key) const {
  std::string value = DriverValue(section, key);
  return IsPlainFileName(value) ? value : std::string();
}

std::string CPrinterInfManager::FlavourFileValue(const std::string& section, DriverFlavour flavour,
                                                 const char* key) const {
  return DriverFileValue(section, FlavourKey(flavour, key).c_str());
}

// Flavour keys carry the GDI or STD prefix, while the font, USB, language and log keys are read
// without one.
DriverFileSet CPrinterInfManager::ReadFileSet(const std::string& model, OsType os, bool raster, PortKind port) const {
  const std::string section = DriverSection(model, os);
  const DriverFlavour flavour = ChooseFlavour(raster, port, gdiStdSign_);
  DriverFileSet files;
  files.driverPath = FlavourFileValue(section, flavour, "DriverPath");
  files.dataFile = FlavourFileValue(section, flavour, "DataFile");
  files.configFile = FlavourFileValue(section, flavour, "ConfigFile");
  files.helpFile = FlavourFileValue(section, flavour, "HelpFile");
  files.processorDLLName = FlavourFileValue(section, flavour, "ProcessorDLLName");
  files.dataFileDLLName = FlavourFileValue(section, flavour, "DataFileDLLName");
  files.dataOemuniDLL = FlavourFileValue(section, flavour, "DataOemuniDLL");
  files.dataOemuniini = FlavourFileValue(section, flavour, "DataOemuniini");
  files.dataOemuiDLL = FlavourFileValue(section, flavour, "DataOemuiDLL");
  files.controlFontFile = DriverFileValue(section, "ControlFontFile");
  files.usbInternalID = DriverFileValue(section, "USBInternalID");
  for (std::size_t i = 0; i < files.languageResourceFiles.size(); ++i) {
    // The keys are numbered from 1, so element 0 is read from LanguageResourceFile1.
    const std::string key = "LanguageResourceFile" + std::to_string(i + 1);
    files.languageResourceFiles[i] = DriverFileValue(section, key.c_str());
  }
  files.driverlogViewer = DriverFileValue(section, "DriverlogViewer");
  files.driverlogINI = DriverFileValue(section, "DriverlogINI");
  return files;
}

DriverInfo3 CPrinterInfManager::ReadDriverInfo(const std::string& model, OsType os, bool raster, PortKind port) const {
  const std::string section = DriverSection(model, os);
  const DriverFlavour flavour = ChooseFlavour(raster, port, gdiStdSign_);
  DriverInfo3 info;
  info.name = DriverValue(section, PortDriverNameKey(port), kIniNameChars);
  info.driverPath = FlavourFileValue(section, flavour, "DriverPath");
  info.dataFile = FlavourFileValue(section, flavour, "DataFile");
  info.configFile = FlavourFileValue(section, flavour, "ConfigFile");
  info.helpFile = FlavourFileValue(section, flavour, "HelpFile");

  // The shared Unidrv files are dependent files whenever GDI2KDDKDEV says so, whatever the flavour.
  const bool shared = DecimalValue(DriverValue(section, "GDI2KDDKDEV")) != 0;
  // The range check relies on the order of the OsType values. Outside it, or with the flag off,
  // dependentFiles stays empty and the record later gets a null pointer.
  if (!shared || os < OsType2000 || os > OsTypeWin7) return info;
  std::vector<std::string> names = {info.dataFile, "TTFSUB.GPD", "UNIRES.DLL", "STDNAMES.GPD"};
  for (const char* key : {"DataFileDLLName", "DataOemuiDLL", "DataOemuniDLL", "DataOemuniini"}) {
    std::string name = FlavourFileValue(section, flavour, key);
    // Values refused as paths are already empty, and NamesAFile also drops them along with the
    // default "0".
    if (NamesAFile(name)) names.push_back(std::move(name));
  }
  // A name is taken only while it and the final NUL still fit, so the list always stays well formed.
  for (const auto& name : names) {
    // The data file may be empty when it was missing or refused.
    if (name.empty()) continue;
    // Two extra characters are kept for the name's NUL and the final NUL. For example, with 190
    // used, "UNIRES.DLL" needs 202 and ends the list, and every later name is dropped even if it
    // would fit.
    if (info.dependentFiles.size() + name.size() + 2 > kDependentFilesChars) break;
    info.dependentFiles += name;
    info.dependentFiles += '\0';
  }
  // This yields, for example, "A.GPD\0TTFSUB.GPD\0\0"; the size counts the embedded NULs.
  if (!info.dependentFiles.empty()) info.dependentFiles += '\0';
  return info;
}

PrinterInfo2 CPrinterInfManager::ReadPrinterInfo(const std::string& model, OsType os, bool raster,
                                                 PortKind port) const {
  const std::string section = DriverSection(model, os);
  const DriverFlavour flavour = ChooseFlavour(raster, port, gdiStdSign_);
  PrinterInfo2 info;
  info.printerName = model;
  info.driverName = DriverValue(section, PortDriverNameKey(port), kIniNameChars);
  // The processor is chosen by flavour, for example the key "GDIPrintProcessor".
  info.printProcessor = DriverValue(section, FlavourKey(flavour, "PrintProcessor").c_str(), kIniNameChars);
  // A missing ATTRIBUTES reads as "0" and gives no attribute bits.
  info.attributes = AttributeBits(DriverValue(section, "ATTRIBUTES"));
  return info;
}

bool CPrinterInfManager::UsesSharedUnidrvFiles(const std::string& model, OsType os, bool raster) const {
  // Only the first character counts, so "10" is true. ReadDriverInfo instead reads GDI2KDDKDEV as
  // a number whatever the raster flag.
  const std::string value = DriverValue(DriverSection(model, os), raster ? "GDI2KDDKDEV" : "STD2KDDKDEV");
  return !value.empty() && value[0] == '1';
}

MonitorSet CPrinterInfManager::ReadMonitors(OsType os) const {
  const char* suffix = OsMonitorSuffix(os);
  // For example, a null suffix leaves the section plain "COMMON-MONITOR".
  const std::string section = std::string("COMMON-MONITOR") + (suffix ? suffix : "");
  // Names are not filtered, so a missing name reads as "0", and a missing DLL also stays "0"
  // because it passes IsPlainFileName.
  auto name = [&](const char* key) { return ReadIniString(setupIniPath_, section.c_str(), key, "0", kIniNameChars); };
  auto file = [&](const char* key, int bufferChars) {
    std::string value = ReadIniString(setupIniPath_, section.c_str(), key, "0", bufferChars);
    return IsPlainFileName(value) ? value : std::string();
  };
  auto version = [&](const char* key) { return ReadIniInt(setupIniPath_, section.c_str(), key, kIniVersionChars); };
  MonitorSet monitors;
  monitors.serialName = name("COMMONitorPName");
  monitors.serialDllName = file("COMMONitorPDLLName", kIniValueChars);
  monitors.serialUiDllName = file("COMMONitorPUIDLLName", kIniNameChars);
  monitors.serialVersion = version("COMMONitorVersion");
  monitors.usbName = name("USBMONitorPName");
  monitors.usbDllName = file("USBMONitorPDLLName", kIniValueChars);
  monitors.usbUiDllName = file("USBMONitorPUIDLLName", kIniNameChars);
  monitors.usbVersion = version("USBMONitorVersion");
  return monitors;
}

LanguageMonitor CPrinterInfManager::ReadLanguageMonitor(OsType os, PortKind port) const {
  // Non-USB ports get an empty monitor with version 0.
  if (port != PortKindUsb) return {};
  const char* suffix = OsMonitorSuffix(os);
  const std::string section = std::string("COMMON-MONITOR") + (suffix ? suffix : "");
  const std::string name = ReadIniString(setupIniPath_, section.c_str(), "USBLMONitorName", "0", kIniNameChars);
  const std::string dll = ReadIniString(setupIniPath_, section.c_str(), "USBLMONitorDLLName", "0");
  const std::string version =
      ReadIniString(setupIniPath_, section.c_str(), "USBLMONitorVersion", "0", kIniVersionChars);
  // Any three one-character values count as absent, not only the defaults; for example "X", "Y"
  // and "5" give an empty result as well.
  if (name.size() == 1 && dll.size() == 1 && version.size() == 1) return {};
  // A refused DLL name becomes empty while the name and version are kept.
  return {name, IsPlainFileName(dll) ? dll : std::string(), DecimalValue(version)};
}
