/*
 * Writes what the setup keeps about ports outside the spooler's own lists: serial line settings
 * under the platform's Ports key, a raw TCP/IP port made through the standard monitor's Xcv
 * interface, USB port records under the vendor keys, and the suffix a printer name gets for its
 * port kind. On 64-bit Windows the registry is reached through its 64-bit view.
 */
#include "ports.h"

#include <cstdio>
#include <cstring>

#include "engine_environment.h"
#include "errhandlingapi.h"
#include "fixed_texts.h"
#include "fs_redirection.h"
#include "stringapiset.h"
#include "winreg.h"
#include "winuser.h"

namespace {

constexpr const char* kPortNameKey = "SOFTWARE\\VELTRAN\\PORTNAME\\";
constexpr const char* kPrinterPortKey = "SOFTWARE\\VELTRAN\\PRINTERPORT\\";
constexpr DWORD kRawPort = 9100;

REGSAM MachineAccess(bool windows64) {
  return windows64 ? (KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE | KEY_WOW64_64KEY) : KEY_ALL_ACCESS;
}

// Converts in the ANSI code page into a field of `capacity` wide characters; the last element is
// zeroed so the field ends in a terminator even when the text fills it.
void Widen(const std::string& text, WCHAR* field, int capacity) {
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, field, capacity);
  field[capacity - 1] = 0;
}

void ShowSystemError(DWORD error) {
  MessageBoxA(nullptr, SystemMessage(error).c_str(), kTextErrorTitle, MB_OK);
}

// Whether a text can name a registry value: printable, no backslash.
bool UsableValueName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\') return false;
  return true;
}

}  // namespace

std::string SerialSettingsString(const SerialSettings& s) {
  char text[64];
  // Fields go in the order baud, parity, data bits, stop bits, flow, so the defaults give
  // "9600,n,8,1,p"; 1.5 stop bits need one decimal, which %.0f would drop.
  std::snprintf(text, sizeof text, s.stopBits == 1.5 ? "%d,%c,%d,%.1f,%c" : "%d,%c,%d,%.0f,%c", s.baudRate, s.parity,
                s.byteSize, s.stopBits, s.flowControl);
  return text;
}

void WriteSerialSettings(const std::string& portName, const SerialSettings& settings) {
  // Ports without "COM" in their name get no serial settings, and a key that cannot be opened is
  // skipped silently.
  const auto com = portName.find("COM");
  if (com == std::string::npos) return;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Ports", 0,
                    MachineAccess(Engine().windows64), &key) != ERROR_SUCCESS)
    return;
  const std::string value = SerialSettingsString(settings);
  RegSetValueExA(key, portName.substr(com).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

PORT_DATA_1 NetworkPortRecord(const std::string& portName, const std::string& address) {
  PORT_DATA_1 record;
  std::memset(&record, 0, sizeof record);
  // The capacities 64, 49 and 33 are the element counts of the port name, host address and SNMP
  // community fields; the record was zeroed so unset fields stay 0.
  Widen(portName, record.sztPortName, 64);
  record.dwVersion = 1;
  record.dwProtocol = PROTOCOL_RAWTCP_TYPE;
  record.cbSize = sizeof record;
  Widen(address, record.sztHostAddress, 49);
  Widen("public", record.sztSNMPCommunity, 33);
  record.dwDoubleSpool = 1;
  record.dwPortNumber = kRawPort;
  record.dwSNMPEnabled = 0;
  record.dwSNMPDevIndex = 1;
  return record;
}

bool AddNetworkPort(const std::string& address, std::string& portName) {
  unsigned parts[4];
  char tail = 0;
  if (std::sscanf(address.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4 ||
      parts[0] > 255 || parts[1] > 255 || parts[2] > 255 || parts[3] > 255) {
    MessageBoxA(nullptr, EngineText("IDS_ERR_ADDPORTERROR").c_str(), "", MB_OK);
    return false;
  }
  if ((parts[0] | parts[1] | parts[2] | parts[3]) == 0) {
    MessageBoxA(nullptr, EngineText("IDS_ERR_IPADDRISNULL").c_str(), "", MB_OK);
    return false;
  }
  portName = "KVIP_" + address;
  PORT_DATA_1 record = NetworkPortRecord(portName, address);
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE monitor = nullptr;
  // The leading comma and "XcvMonitor" open the monitor's configuration interface rather than a
  // printer; the array is writable because OpenPrinterA takes a non-const name.
  char target[] = ",XcvMonitor Standard TCP/IP Port";
  bool ok = false;
  if (!OpenPrinterA(target, &monitor, &defaults)) {
    ShowSystemError(GetLastError());
  } else {
    BYTE output[260] = {};
    DWORD needed = 0, status = 0;
    if (XcvDataW(monitor, u"AddPort", reinterpret_cast<BYTE*>(&record), sizeof record, output, sizeof output, &needed,
                 &status) &&
        status == ERROR_SUCCESS) {
      ok = true;
    } else {
      SetLastError(status);
      ShowSystemError(status);
    }
    ClosePrinter(monitor);
  }
  // Every failure path ends with the general add-port message, after any system message shown
  // above.
  if (!ok) MessageBoxA(nullptr, EngineText("IDS_ERR_ADDPORTERROR").c_str(), "", MB_OK);
  return ok;
}

std::string RegisteredUsbPortName(const std::string& chosen) {
  // Any text naming RKT-70 keeps only its last character behind the fixed prefix, so
  // "USB_RKT-70_2" maps to "USB_RKT-70_2".
  if (chosen.find("RKT-70") == std::string::npos || chosen.empty()) return chosen;
  return "USB_RKT-70_" + chosen.substr(chosen.size() - 1);
}

bool RecordUsbPortName(const std::string& registeredPort, DWORD supportedUsbDevice, bool windows64) {
  if (!UsableValueName(registeredPort)) return false;
  // Redirection stays off until the function returns; a missing function is reported, but the
  // registry work goes on.
  FsRedirectionOff redirection(windows64);
  if (const char* missing = redirection.MissingText()) MessageBoxA(nullptr, missing, "", MB_OK);
  HKEY key = nullptr;
  const REGSAM access = MachineAccess(windows64);
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortNameKey, 0, access, &key) != ERROR_SUCCESS &&
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPortNameKey, 0, nullptr, 0, access, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // The value is named after the port and holds the supported-device DWORD; the PRINTERPORT key is
  // then only made sure to exist.
  RegSetValueExA(key, registeredPort.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&supportedUsbDevice), 4);
  RegCloseKey(key);
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterPortKey, 0, access, &key) != ERROR_SUCCESS &&
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPrinterPortKey, 0, nullptr, 0, access, nullptr, &key, nullptr) !=
          ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

void RecordPrinterPort(const std::string& chosen, bool windows64) {
  if (!UsableValueName(chosen)) return;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterPortKey, 0, MachineAccess(windows64), &key) != ERROR_SUCCESS) return;
  const DWORD zero = 0;
  RegSetValueExA(key, chosen.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
  RegCloseKey(key);
}

bool CheckPortEnumeration(std::string& message) {
  std::string buffer(100, '\0');
  DWORD needed = 0, returned = 0;
  EnumPortsA(nullptr, 1, reinterpret_cast<BYTE*>(buffer.data()), 100, &needed, &returned);
  // The first call, with 100 bytes, only learns the size. A small answer still gets 1000 bytes,
  // and the second try regrows the buffer once more if the list grew in between.
  buffer.assign(needed < 300 ? 1000 : needed, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (EnumPortsA(nullptr, 1, reinterpret_cast<BYTE*>(buffer.data()), static_cast<DWORD>(buffer.size()), &needed,
                   &returned))
      return true;
    if (needed > buffer.size()) buffer.assign(needed, '\0');
  }
  message += EngineText("IDS_ERR_ALLOCMEMORY") + "\r\n" + SystemMessage(GetLastError());
  return false;
}

std::string PrinterNameSuffix(const std::string& portText) {
  if (portText.find("USB_") != std::string::npos) {
    std::string suffix;
    // Each of "_1" to "_4" that is found adds its own "(U) n", so "USB_X_2" gives "(U) 2".
    for (char n = '1'; n <= '4'; ++n)
      if (portText.find(std::string("_") + n) != std::string::npos) suffix += std::string("(U) ") + n;
    return suffix;
  }
  if (portText.find("COM") != std::string::npos) return "(S)";
  if (portText.find("LPT") != std::string::npos) return "(P)";
  if (portText.find("NET") != std::string::npos) return "(E)";
  return "";
}
