// The W functions that open, create, close and delete keys.
#include "base/base.h"
#include "registry/internal.h"

using namespace vwin::registry;

extern "C" {

// Options are ignored. Unlike the create and delete forms, a null lpSubKey is not rejected here
// but is handed to open_key through wview.
LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  return open_key(hKey, vwin::wview(lpSubKey), samDesired, false, phkResult, nullptr);
}

// The class, options and security attributes are unused. open_key is called with its create flag
// set and receives lpdwDisposition.
LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                               const SECURITY_ATTRIBUTES*, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return open_key(hKey, vwin::wview(lpSubKey), samDesired, true, phkResult, lpdwDisposition);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  return close_handle(hKey);
}

// Nothing is written out; the call only reports lookup_handle's status for the handle.
LSTATUS WINAPI RegFlushKey(HKEY hKey) {
  OpenKey key;
  return lookup_handle(hKey, key);
}

// No access mask is passed, whereas RegDeleteKeyExW forwards samDesired; both delete in leaf mode.
LSTATUS WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return delete_key(hKey, vwin::wview(lpSubKey), 0, DeleteMode::leaf);
}

LSTATUS WINAPI RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return delete_key(hKey, vwin::wview(lpSubKey), samDesired, DeleteMode::leaf);
}

// A null name selects contents mode on hKey itself; a named subkey is deleted in tree mode.
LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  return delete_key(hKey, vwin::wview(lpSubKey), 0, lpSubKey ? DeleteMode::tree : DeleteMode::contents);
}

}  // extern "C"
