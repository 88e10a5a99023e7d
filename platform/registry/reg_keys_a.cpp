// The A functions that open, create and delete keys: names converted from the ANSI code page.
#include "base/base.h"
#include "registry/internal.h"

using namespace vwin::registry;
using vwin::WideArg;

extern "C" {

// Each A function here converts its subkey name with WideArg and forwards it to the W function, so
// checks and results are those of the W side.
LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  return RegOpenKeyExW(hKey, WideArg(lpSubKey).get(), ulOptions, samDesired, phkResult);
}

// The class string is dropped and null is passed on in its place. Options, access, security
// attributes and the disposition pointer are forwarded as given.
LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR, DWORD dwOptions, REGSAM samDesired,
                               const SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                               LPDWORD lpdwDisposition) {
  return RegCreateKeyExW(hKey, WideArg(lpSubKey).get(), Reserved, nullptr, dwOptions, samDesired, lpSecurityAttributes,
                         phkResult, lpdwDisposition);
}

LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  return RegDeleteKeyW(hKey, WideArg(lpSubKey).get());
}

LSTATUS WINAPI RegDeleteKeyExA(HKEY hKey, LPCSTR lpSubKey, REGSAM samDesired, DWORD Reserved) {
  return RegDeleteKeyExW(hKey, WideArg(lpSubKey).get(), samDesired, Reserved);
}

// RegDeleteTreeW picks its mode from whether the pointer it receives is null.
LSTATUS WINAPI RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey) {
  return RegDeleteTreeW(hKey, WideArg(lpSubKey).get());
}

}  // extern "C"
