// The W functions that set, query, enumerate and delete values, and describe keys.
#include "base/base.h"
#include "registry/internal.h"

using namespace vwin::registry;

namespace {

// The class output is always reported empty. A zero is written only into a buffer of at least one
// character, and the length is set to 0.
void clear_class(LPWSTR lpClass, LPDWORD lpcchClass) {
  if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  // A null buffer is accepted only with zero bytes, which stores an empty value. The bytes are
  // kept exactly as given, with no check that string types end in a terminator.
  if (!lpData && cbData) return ERROR_NOACCESS;
  return set_value(hKey, vwin::wview(lpValueName), dwType, std::vector<BYTE>(lpData, lpData + cbData));
}

LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  // Reserved must be null, and a data buffer without a size pointer is rejected before the lookup.
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  Value value;
  if (LONG r = query_value(hKey, vwin::wview(lpValueName), value); r != ERROR_SUCCESS) return r;
  if (lpType) *lpType = value.type;
  // Data goes out exactly as stored, sized in bytes. Unlike the A form, no terminator is added.
  return copy_data(value.data, lpData, lpcbData);
}

LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return delete_value(hKey, vwin::wview(lpValueName));
}

// The reserved argument is ignored and the class output is only cleared; the last write time comes
// from enum_subkey.
LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                             LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  std::u16string name;
  FILETIME written{};
  // A failed lookup returns enum_subkey's status before any output is written.
  if (LONG r = enum_subkey(hKey, dwIndex, name, written); r != ERROR_SUCCESS) return r;
  // A name that does not fit stops the call here, leaving the class and time untouched.
  if (LONG r = copy_name(name, lpName, lpcchName); r != ERROR_SUCCESS) return r;
  clear_class(lpClass, lpcchClass);
  if (lpftLastWriteTime) *lpftLastWriteTime = written;
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // The name buffer and its length are required; data is optional but needs its size pointer.
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  Value value;
  if (LONG r = enum_value(hKey, dwIndex, value); r != ERROR_SUCCESS) return r;
  if (LONG r = copy_name(value.name, lpValueName, lpcchValueName); r != ERROR_SUCCESS) return r;
  if (lpType) *lpType = value.type;
  return copy_data(value.data, lpData, lpcbData);
}

LSTATUS WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                                LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                PFILETIME lpftLastWriteTime) {
  KeyInfo info;
  if (LONG r = query_info(hKey, info); r != ERROR_SUCCESS) return r;
  clear_class(lpClass, lpcchClass);
  // report_info receives false here where the A form passes true, and it fills only the pointers
  // that are given.
  report_info(info, false,
              {lpcSubKeys, lpcbMaxSubKeyLen, lpcbMaxClassLen, lpcValues, lpcbMaxValueNameLen, lpcbMaxValueLen,
               lpcbSecurityDescriptor, lpftLastWriteTime});
  return ERROR_SUCCESS;
}

}  // extern "C"
