/*
 * Reads the setup program's INI files through GetPrivateProfileStringA and turns their values into
 * strings, integers and small records. ReadIniString is the only function here that touches a
 * file. ReadIniInt parses that text with DecimalValue, and the Setup and Device readers first
 * resolve a path below the package directory with PackagePath. ParseModelEntry splits a DEVICENAME
 * entry by its series suffix. ReadPortSection gathers a model's ".PORT" keys into a PortSection,
 * which PortSectionSupportsOs then checks for each OS type.
 */
#include "setup_ini.h"

#include <climits>
#include <vector>

#include "package_paths.h"
#include "profileapi.h"

std::string ReadIniString(const std::string& file, const char* section, const char* key, const char* defaultValue,
                          int bufferChars) {
  // The buffer is zero-filled and sized in characters, terminator included, so
  // GetPrivateProfileStringA keeps at most bufferChars - 1 characters of the value.
  std::vector<char> buffer(static_cast<std::size_t>(bufferChars), '\0');
  const DWORD length = GetPrivateProfileStringA(section, key, defaultValue, buffer.data(),
                                                static_cast<DWORD>(bufferChars), file.c_str());
  // The returned count excludes the terminator, so the string is built from that length rather
  // than by scanning; a missing key yields the default's characters the same way.
  return std::string(buffer.data(), length);
}

int DecimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  // Only one sign is taken: "+-5" stops at '-' and gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping once past INT_MAX + 1 keeps the long long from overflowing on any digit count.
    // "-2147483648" reaches exactly 2147483648, goes on, and negates to INT_MIN. "2147483648"
    // clamps to INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int ReadIniInt(const std::string& file, const char* section, const char* key, int bufferChars) {
  // The default "0" makes a missing key read as 0; "0x40" also gives 0, because parsing stops at
  // 'x'.
  return DecimalValue(ReadIniString(file, section, key, "0", bufferChars));
}

int ReadSetupInt(std::string_view relative, const char* section, const char* key) {
  return ReadIniInt(PackagePath(relative), section, key);
}

std::string ReadSetupString(std::string_view relative, const char* section, const char* key, const char* defaultValue) {
  return ReadIniString(PackagePath(relative), section, key, defaultValue);
}

int ReadDeviceInt(const char* key) {
  return ReadSetupInt(kSetupIniRelativePath, kDeviceSection, key);
}

std::string ReadDeviceString(const char* key) {
  return ReadSetupString(kSetupIniRelativePath, kDeviceSection, key);
}

SeriesModel ParseModelEntry(std::string_view entry) {
  static constexpr const char* kSuffixes[] = {"-ReceiptPrinter", "-TicketPrinter", "-LabelPrinter", "-EmbeddedPrinter"};
  // kSuffixes is indexed by the series value, so its order must stay that of SeriesReceipt through
  // SeriesEmbedded.
  for (int series = SeriesReceipt; series <= SeriesEmbedded; ++series) {
    const auto at = entry.find(kSuffixes[series]);
    // The suffix may occur anywhere; the name is everything before its first occurrence.
    if (at != std::string_view::npos) return {static_cast<SeriesIndex>(series), std::string(entry.substr(0, at))};
  }
  return {};
}

PortSection ReadPortSection(std::string_view seriesRelative, const std::string& model) {
  const std::string file = PackagePath(seriesRelative);
  const std::string section = model + ".PORT";
  // The path and the section name are built once; the lambda reuses them by reference for every
  // key.
  auto read = [&](const char* key) { return ReadIniInt(file, section.c_str(), key); };
  PortSection port;
  port.usbSupported = read("USBSUPPORTED");
  port.lptSupported = read("LPTSUPPORTED");
  port.comSupported = read("COMSUPPORTED");
  port.netSupported = read("NETSUPPORTED");
  port.lptDefault = read("LPTDEFAULT");
  port.rasterVisiable = read("RASTERVISIABLE");
  port.advancedSetup = read("AdvancedSetup");
  port.systemNTSupported = read("SystemNTSupported");
  port.system2003Supported = read("System2003Supported");
  port.systemVistaSupported = read("SystemVistaSupported");
  port.system2008Supported = read("System2008Supported");
  port.systemWin7Supported = read("SystemWin7Supported");
  port.baudRate = read("BaudRate");
  return port;
}

bool PortSectionSupportsOs(const PortSection& section, OsType os) {
  switch (os) {
    case OsTypeNT:
      return section.systemNTSupported != 0;
    case OsType2003:
      return section.system2003Supported != 0;
    case OsTypeVista:
      return section.systemVistaSupported != 0;
    case OsType2008:
      return section.system2008Supported != 0;
    case OsTypeWin7:
      return section.systemWin7Supported != 0;
    // OsType98, OsType2000, OsTypeXP and any value outside the enum land here.
    default:
      return true;
  }
}

int ReadSupportedUsbDevice(const std::string& portName) {
  // The port name itself is the key; a missing key reads as 0 through ReadIniInt's default.
  return ReadIniInt(PackagePath(kSetupIniRelativePath), "SUPPORTED-USB-DEVICE", portName.c_str());
}

std::string UsbClassPrinterKey(const std::string& model, int usbIndex) {
  // The index is appended with std::to_string and no separator: "RKT-50" and 2 give "RKT-50(U)2".
  return model + "(U)" + std::to_string(usbIndex);
}

std::string ReadUsbClassPrinterId(const std::string& model, int usbIndex) {
  // The default "ERR" lets a caller tell an absent entry from any stored id.
  return ReadSetupString(kSetupIniRelativePath, "USBCLASSPRINTER", UsbClassPrinterKey(model, usbIndex).c_str(), "ERR");
}
