// Readers of the setup program's INI files: setup.ini and the series files, read with the
// private-profile functions into buffers of the sizes the files are specified with.
#pragma once

#include <string>
#include <string_view>

#include "setup_types.h"

// Buffer of an ordinary value in characters, the terminator included: longer values are cut to 199.
inline constexpr int kIniValueChars = 200;
// Buffer of a name value (driver, processor and monitor names).
inline constexpr int kIniNameChars = 50;
// Buffer of a monitor version.
inline constexpr int kIniVersionChars = 10;

inline constexpr char kSetupIniRelativePath[] = "DRVCONFIG\\setup.ini";
inline constexpr char kDeviceSection[] = "DEVICENAME";

// A value of a file: `key` of `section` with `defaultValue` into a buffer of `bufferChars` characters
// (the value is cut to bufferChars - 1). A missing file, section or key gives the default.
std::string ReadIniString(const std::string& file, const char* section, const char* key, const char* defaultValue,
                          int bufferChars = kIniValueChars);
// The decimal value of a text as the C library's atoi reads it: blanks, an optional sign, the leading
// digits; non-numeric text counts as 0, values beyond the int range are clamped.
int DecimalValue(std::string_view text);
// `key` read with default "0" into the buffer and taken as its decimal value.
int ReadIniInt(const std::string& file, const char* section, const char* key, int bufferChars = kIniValueChars);

// `key` of `section` of the file at `relative` below the package directory, default "0", 200
// characters, as an integer.
int ReadSetupInt(std::string_view relative, const char* section, const char* key);
// The same as text, with a default of the caller's choice.
std::string ReadSetupString(std::string_view relative, const char* section, const char* key,
                            const char* defaultValue = "0");
// `key` of section DEVICENAME of setup.ini, default "0", 200 characters.
int ReadDeviceInt(const char* key);
std::string ReadDeviceString(const char* key);

// One model entry of DEVICENAME: the series its suffix names and the name before the suffix.
struct SeriesModel {
  SeriesIndex series = SeriesNone;
  std::string name;
};
// Splits an entry such as "RKT-50-TicketPrinter": the suffixes are searched in the order
// "-ReceiptPrinter", "-TicketPrinter", "-LabelPrinter", "-EmbeddedPrinter"; the first found decides
// the series and the text is cut there. Without a suffix: SeriesNone and an empty name.
SeriesModel ParseModelEntry(std::string_view entry);

// The port section of a model in a series file (the model name followed by ".PORT"); each key is
// read as an integer with default 0.
struct PortSection {
  int usbSupported = 0;          // USBSUPPORTED
  int lptSupported = 0;          // LPTSUPPORTED
  int comSupported = 0;          // COMSUPPORTED
  int netSupported = 0;          // NETSUPPORTED
  int lptDefault = 0;            // LPTDEFAULT
  int rasterVisiable = 0;        // RASTERVISIABLE
  int advancedSetup = 0;         // AdvancedSetup
  int systemNTSupported = 0;     // SystemNTSupported
  int system2003Supported = 0;   // System2003Supported
  int systemVistaSupported = 0;  // SystemVistaSupported
  int system2008Supported = 0;   // System2008Supported
  int systemWin7Supported = 0;   // SystemWin7Supported
  int baudRate = 0;              // BaudRate
};
// `seriesRelative` is the series file below the package directory (SeriesFileRelativePath).
PortSection ReadPortSection(std::string_view seriesRelative, const std::string& model);
// Whether the model's port section supports the OS type: the System...Supported key of types 1, 4, 5,
// 6 and 7; the other types are always supported.
bool PortSectionSupportsOs(const PortSection& section, OsType os);

// setup.ini [SUPPORTED-USB-DEVICE]: the integer stored for a USB port name (0 when absent).
int ReadSupportedUsbDevice(const std::string& portName);
// setup.ini [USBCLASSPRINTER]: the hardware id for the model name, "(U)" and the USB index 1...4;
// "ERR" when absent.
std::string ReadUsbClassPrinterId(const std::string& model, int usbIndex);
// The key of that entry, for example "RKT-50(U)1".
std::string UsbClassPrinterKey(const std::string& model, int usbIndex);
