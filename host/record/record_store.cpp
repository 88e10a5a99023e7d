/*
 * Reads and writes the raw bytes of a settings record in two places: the printer's level-2
 * information through the spooler, and a binary value per printer under the current user's
 * registry key. Both printer functions fetch the level-2 block through printer_info. The loaders
 * return an empty vector on every failure, and the storers return a Win32 error code.
 */
#include "host/record/record_store.h"

#include <cstring>

#include "errhandlingapi.h"
#include "wingdi.h"
#include "winreg.h"
#include "winspool.h"

namespace vwin::host {
namespace {

constexpr const WCHAR* kPerUserKey = u"Printers\\DevModePerUser";

// The first call only asks for the size. If the printer cannot be read, needed stays 0 and the
// result is empty, as it is when the second call fails.
std::vector<BYTE> printer_info(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed, 0);
  if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return {};
  return buffer;
}

// The whole record is the public part plus the private bytes that follow it. For example, dmSize
// 220 and dmDriverExtra 48 give 268 bytes. A null record has length 0.
std::size_t record_length(const DEVMODEW* devmode) {
  return devmode ? std::size_t{devmode->dmSize} + devmode->dmDriverExtra : 0;
}

}  // namespace

std::vector<BYTE> load_printer_defaults(HANDLE printer) {
  const std::vector<BYTE> info = printer_info(printer);
  if (info.empty()) return {};
  // pDevMode points into the same buffer the spooler filled, so the bytes are copied out before
  // info goes away on return.
  const DEVMODEW* devmode = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
  const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
  return devmode ? std::vector<BYTE>(bytes, bytes + record_length(devmode)) : std::vector<BYTE>();
}

DWORD store_printer_defaults(HANDLE printer, std::span<const BYTE> record) {
  std::vector<BYTE> info = printer_info(printer);
  if (info.empty()) return GetLastError();
  // The copy gives pDevMode writable bytes that stay alive until SetPrinterW returns.
  std::vector<BYTE> copy(record.begin(), record.end());
  auto* printer_record = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
  printer_record->pDevMode = reinterpret_cast<DEVMODEW*>(copy.data());
  // With a null security descriptor, SetPrinterW level 2 leaves the printer's security as it is
  // and only the other fields are written.
  printer_record->pSecurityDescriptor = nullptr;
  return SetPrinterW(printer, 2, info.data(), 0) ? ERROR_SUCCESS : GetLastError();
}

std::vector<BYTE> load_user_preferences(const std::u16string& printer) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kPerUserKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
  DWORD type = 0, size = 0;
  std::vector<BYTE> record;
  // The first query only learns the size and type. A value of any type other than REG_BINARY is
  // treated as absent.
  if (RegQueryValueExW(key, printer.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
    record.resize(size);
    // A failed second read clears the record, so callers see the same empty result as when no
    // value exists.
    if (RegQueryValueExW(key, printer.c_str(), nullptr, &type, record.data(), &size) != ERROR_SUCCESS) record.clear();
  }
  RegCloseKey(key);
  return record;
}

DWORD store_user_preferences(const std::u16string& printer, std::span<const BYTE> record) {
  HKEY key = nullptr;
  // RegCreateKeyExW also creates the per-user key on first use, so storing works for a user who
  // has never saved preferences.
  LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, kPerUserKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
  status = RegSetValueExW(key, printer.c_str(), 0, REG_BINARY, record.data(), static_cast<DWORD>(record.size()));
  RegCloseKey(key);
  return static_cast<DWORD>(status);
}

}  // namespace vwin::host
