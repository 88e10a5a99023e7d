// CPrinterInfManager: the driver description. Turns setup.ini and the series files into what the
// installation engine needs for one model, OS type, port kind and driver flavour: the driver files to
// copy, the driver and printer records for the spooler, and the vendor port monitors.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "setup_ini.h"
#include "setup_types.h"
#include "windef.h"
#include "winspool.h"

// Which set of driver files a model is installed with.
enum class DriverFlavour { STD, GDI };

// The flavour rule: the raster flag chooses (on: GDI, off: STD); with GDISTDSign on, a serial port
// forces GDI and a USB port forces STD.
DriverFlavour ChooseFlavour(bool raster, PortKind port, bool gdiStdSign);

// The files to copy for one installation, each up to 199 characters. "0" (or empty) names no file. A
// value that is not a plain file name (a folder, a drive, "..") is read as empty.
struct DriverFileSet {
  std::string driverPath;                            // DriverPath of the flavour
  std::string dataFile;                              // DataFile
  std::string configFile;                            // ConfigFile
  std::string helpFile;                              // HelpFile
  std::string processorDLLName;                      // ProcessorDLLName
  std::string dataFileDLLName;                       // DataFileDLLName
  std::string dataOemuniDLL;                         // DataOemuniDLL
  std::string dataOemuniini;                         // DataOemuniini
  std::string dataOemuiDLL;                          // DataOemuiDLL
  std::string controlFontFile;                       // ControlFontFile (no flavour)
  std::string usbInternalID;                         // USBInternalID (no flavour)
  std::array<std::string, 9> languageResourceFiles;  // LanguageResourceFile1...9 (no flavour)
  std::string driverlogViewer;                       // DriverlogViewer (no flavour)
  std::string driverlogINI;                          // DriverlogINI (no flavour)
};

// The driver record for AddPrinterDriverA level 3. Environment: always null (the local environment).
struct DriverInfo3 {
  DWORD version = 3;
  std::string name;  // DriverName of the port kind, up to 49 characters
  std::string driverPath;
  std::string dataFile;
  std::string configFile;
  std::string helpFile;
  // The dependent files as the spooler takes them: each name followed by a NUL, then a final NUL;
  // empty for an empty list. At most 200 characters with all NULs.
  std::string dependentFiles;
  // Null until the install sequence sets it; the default data type is always null.
  std::optional<std::string> monitorName;
};
// The names of a dependent-files multi-string, in order.
std::vector<std::string> DependentFileNames(const std::string& multiString);
// The platform's record, pointing into `info` (valid while `info` lives unchanged).
DRIVER_INFO_3A AsDriverInfo3A(DriverInfo3& info);

// The printer record for AddPrinterA level 2: every other member is zero.
struct PrinterInfo2 {
  std::string printerName;  // the model name; the install sequence adds the port suffix (260 characters)
  std::string driverName;
  std::string printProcessor;
  std::string portName;  // set by the install sequence
  DWORD attributes = 0;  // ATTRIBUTES, a signed decimal value
};
PRINTER_INFO_2A AsPrinterInfo2A(PrinterInfo2& info);

// The vendor port monitors of one OS type (setup.ini "COMMON-MONITOR" + the OS suffix). Environment:
// always null (the local environment).
struct MonitorSet {
  std::string serialName;       // COMMONitorPName, 49 characters
  std::string serialDllName;    // COMMONitorPDLLName, 199
  std::string serialUiDllName;  // COMMONitorPUIDLLName, 49
  int serialVersion = 0;        // COMMONitorVersion
  std::string usbName;          // USBMONitorPName
  std::string usbDllName;       // USBMONitorPDLLName
  std::string usbUiDllName;     // USBMONitorPUIDLLName
  int usbVersion = 0;           // USBMONitorVersion
};

// The USB language monitor; name and DLL empty (and version 0) when absent.
struct LanguageMonitor {
  std::string name;     // USBLMONitorName
  std::string dllName;  // USBLMONitorDLLName
  int version = 0;      // USBLMONitorVersion
};

class CPrinterInfManager {
 public:
  // The package in the folder of the running program, for the width of the running Windows.
  CPrinterInfManager();
  // A package directory and Windows width given by the caller. GDISTDSign is read here, once.
  CPrinterInfManager(std::string packageDirectory, bool windows64);

  // The series the driver-section queries read; set before them.
  void SetSeries(SeriesIndex series);
  SeriesIndex Series() const { return series_; }
  // Full path of the series file in use (empty before a series is set).
  const std::string& SeriesFilePath() const { return seriesFilePath_; }
  const std::string& SetupIniPath() const { return setupIniPath_; }
  bool GdiStdSign() const { return gdiStdSign_; }

  // DEVICENUMBER.
  int ModelCount() const;
  // DEVICENAMEn split into its series and name (SeriesNone for an entry without suffix).
  SeriesModel ModelEntry(int n) const;
  // The entry numbered DEFAULTNAME.
  SeriesModel DefaultModel() const;
  // [ProcessorVersion] DriverVersion.
  int PackageProcessorVersion() const;

  DriverFileSet ReadFileSet(const std::string& model, OsType os, bool raster, PortKind port) const;
  DriverInfo3 ReadDriverInfo(const std::string& model, OsType os, bool raster, PortKind port) const;
  PrinterInfo2 ReadPrinterInfo(const std::string& model, OsType os, bool raster, PortKind port) const;
  // Whether the driver uses the shared Unidrv files: GDI2KDDKDEV (raster on) or STD2KDDKDEV (off)
  // begins with "1". No GDISTDSign rule here.
  bool UsesSharedUnidrvFiles(const std::string& model, OsType os, bool raster) const;

  MonitorSet ReadMonitors(OsType os) const;
  // Only for a USB port; absent when all three keys are one character long (the default "0").
  LanguageMonitor ReadLanguageMonitor(OsType os, PortKind port) const;

 private:
  std::string DriverSection(const std::string& model, OsType os) const;
  std::string DriverValue(const std::string& section, const char* key, int bufferChars = kIniValueChars) const;
  std::string DriverFileValue(const std::string& section, const char* key) const;
  std::string FlavourFileValue(const std::string& section, DriverFlavour flavour, const char* key) const;

  std::string packageDirectory_;
  bool windows64_ = false;
  std::string setupIniPath_;
  std::array<std::string, kSeriesCount> seriesFilePaths_;
  SeriesIndex series_ = SeriesNone;
  std::string seriesFilePath_;
  bool gdiStdSign_ = false;
};
