// The standard folders: Windows, System32 and SysWOW64. A WOW64 process still gets System32 from
// GetSystemDirectory; redirection to SysWOW64 happens when a path is used.
#include <string>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "sysinfoapi.h"
#include "winerror.h"

namespace {

// The platform's folder size protocol: the length without terminator when the text fits, otherwise the
// size needed including the terminator, with the buffer left alone.
template <typename Char>
UINT copy_folder(std::basic_string_view<Char> text, Char* buffer, UINT size) {
  if (text.size() + 1 > size) return static_cast<UINT>(text.size() + 1);
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  return static_cast<UINT>(text.size());
}

UINT copy_folder_w(const std::u16string& path, LPWSTR buffer, UINT size) {
  return copy_folder<char16_t>(path, buffer, size);
}

UINT copy_folder_a(const std::u16string& path, LPSTR buffer, UINT size) {
  return copy_folder<char>(vwin::wide_to_ansi(path), buffer, size);
}

std::u16string windows_folder() {
  return vwin::machine().windows_dir();
}

// The platform spells the system folder in lower case whatever the case on disk.
std::u16string system_folder() {
  return windows_folder() + u"\\system32";
}

bool has_wow64_folder() {
  if (vwin::machine().is_x64()) return true;
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return false;
}

}  // namespace

extern "C" {

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return copy_folder_a(windows_folder(), lpBuffer, uSize);
}

UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  return copy_folder_w(windows_folder(), lpBuffer, uSize);
}

UINT WINAPI GetSystemWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return copy_folder_a(windows_folder(), lpBuffer, uSize);
}

UINT WINAPI GetSystemWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  return copy_folder_w(windows_folder(), lpBuffer, uSize);
}

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return copy_folder_a(system_folder(), lpBuffer, uSize);
}

UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  return copy_folder_w(system_folder(), lpBuffer, uSize);
}

UINT WINAPI GetSystemWow64DirectoryA(LPSTR lpBuffer, UINT uSize) {
  if (!has_wow64_folder()) return 0;
  return copy_folder_a(vwin::machine().wow64_dir(), lpBuffer, uSize);
}

UINT WINAPI GetSystemWow64DirectoryW(LPWSTR lpBuffer, UINT uSize) {
  if (!has_wow64_folder()) return 0;
  return copy_folder_w(vwin::machine().wow64_dir(), lpBuffer, uSize);
}

}  // extern "C"
