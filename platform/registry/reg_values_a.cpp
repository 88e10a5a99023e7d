// The A functions on values: names and string data converted through the machine's ANSI code page, sizes
// counted in bytes of the converted text.
#include "base/base.h"
#include "registry/internal.h"

using namespace vwin::registry;
using vwin::WideArg;

namespace {

// String types are converted to ANSI bytes, and other types pass through unchanged.
std::vector<BYTE> ansi_data(const Value& value) {
  return is_string_type(value.type) ? string_data_to_ansi(value.data) : value.data;
}

// Copies converted data; like the platform, a string that lacks its terminator gets one when the buffer
// has room for it (not counted in the size).
LONG copy_ansi_data(const Value& value, LPBYTE lpData, LPDWORD lpcbData) {
  // Sizes reported come from the converted bytes, so they can differ from the stored UTF-16 size.
  const std::vector<BYTE> bytes = ansi_data(value);
  // The caller's buffer size is captured before copy_data overwrites *lpcbData.
  const DWORD capacity = lpcbData ? *lpcbData : 0;
  const LONG r = copy_data(bytes, lpData, lpcbData);
  // A zero is added only when there is spare room. For example, 5 unterminated bytes in a 6-byte
  // buffer get a zero at index 5, while a 5-byte buffer gets none.
  if (r == ERROR_SUCCESS && lpData && is_string_type(value.type) && bytes.size() < capacity &&
      (bytes.empty() || bytes.back() != 0))
    lpData[bytes.size()] = 0;
  return r;
}

// The class output is always reported empty. A zero is written only into a buffer with room for at
// least one character, and the length is set to 0.
void clear_class(LPSTR lpClass, LPDWORD lpcchClass) {
  if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  // Null data with a nonzero size is refused before anything is read; null with size zero stores
  // empty data.
  if (!lpData && cbData) return ERROR_NOACCESS;
  // String types are converted from ANSI before storing, so the W functions read them as UTF-16.
  std::vector<BYTE> data =
      is_string_type(dwType) ? string_data_from_ansi(lpData, cbData) : std::vector<BYTE>(lpData, lpData + cbData);
  return set_value(hKey, vwin::wview(WideArg(lpValueName).get()), dwType, std::move(data));
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  // Reserved must be null, and a data buffer needs a size pointer to go with it.
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  Value value;
  // The name is converted for the lookup. A failed lookup returns its status before any output is
  // written.
  if (LONG r = query_value(hKey, vwin::wview(WideArg(lpValueName).get()), value); r != ERROR_SUCCESS) return r;
  if (lpType) *lpType = value.type;
  return copy_ansi_data(value, lpData, lpcbData);
}

LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return RegDeleteValueW(hKey, WideArg(lpValueName).get());
}

LSTATUS WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                             LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  std::u16string name;
  FILETIME written{};
  if (LONG r = enum_subkey(hKey, dwIndex, name, written); r != ERROR_SUCCESS) return r;
  // The name is converted before copying, so the caller's length counts ANSI characters.
  if (LONG r = copy_name(vwin::wide_to_ansi(name), lpName, lpcchName); r != ERROR_SUCCESS) return r;
  clear_class(lpClass, lpcchClass);
  if (lpftLastWriteTime) *lpftLastWriteTime = written;
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // Unlike key enumeration, a name buffer and its length are required here.
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  Value value;
  if (LONG r = enum_value(hKey, dwIndex, value); r != ERROR_SUCCESS) return r;
  if (LONG r = copy_name(vwin::wide_to_ansi(value.name), lpValueName, lpcchValueName); r != ERROR_SUCCESS) return r;
  if (lpType) *lpType = value.type;
  return copy_ansi_data(value, lpData, lpcbData);
}

LSTATUS WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                                LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                PFILETIME lpftLastWriteTime) {
  KeyInfo info;
  if (LONG r = query_info(hKey, info); r != ERROR_SUCCESS) return r;
  clear_class(lpClass, lpcchClass);
  // Differs from RegQueryInfoKeyW only in the flag given to report_info and the class buffer type.
  report_info(info, true,
              {lpcSubKeys, lpcbMaxSubKeyLen, lpcbMaxClassLen, lpcValues, lpcbMaxValueNameLen, lpcbMaxValueLen,
               lpcbSecurityDescriptor, lpftLastWriteTime});
  return ERROR_SUCCESS;
}

}  // extern "C"
