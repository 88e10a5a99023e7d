// The process's path functions: the temp folder, the current directory, full path names and drive
// types. Paths returned to A callers are in the ANSI code page, their lengths counted in bytes.
#include <string>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "files/api_support.h"
#include "machine/machine.h"
#include "winerror.h"

using namespace vwin;
using vwin::files::copy_or_need;

namespace {

// The user's temp folder with a trailing separator; ERROR_PATH_NOT_FOUND before the process is attached.
std::optional<std::u16string> temp_path() {
  if (process_attached()) return machine().temp_dir() + u"\\";
  SetLastError(ERROR_PATH_NOT_FOUND);
  return std::nullopt;
}

DWORD copy_ansi(std::u16string_view text, LPSTR buffer, DWORD size) {
  const std::string ansi = wide_to_ansi(text);
  return copy_or_need(std::string_view(ansi), buffer, size);
}

// Where the last name of a full path starts; npos when it ends with a separator.
std::size_t file_part_start(std::u16string_view full) {
  const auto slash = full.find_last_of(u'\\');
  return slash + 1 == full.size() ? std::u16string_view::npos : slash + 1;
}

std::optional<std::u16string> full_path_argument(LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  if (!*name) {
    SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  return full_path(wview(name));
}

bool is_root_of_c(std::u16string_view root) {
  return root.size() >= 2 && upcase(root[0]) == u'C' && root[1] == u':' &&
         (root.size() == 2 || (root.size() == 3 && (root[2] == u'\\' || root[2] == u'/')));
}

}  // namespace

extern "C" DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  const auto path = temp_path();
  return path ? copy_or_need(std::u16string_view(*path), lpBuffer, nBufferLength) : 0;
}

extern "C" DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  const auto path = temp_path();
  return path ? copy_ansi(*path, lpBuffer, nBufferLength) : 0;
}

extern "C" DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  const std::u16string path = current_directory();
  return copy_or_need(std::u16string_view(path), lpBuffer, nBufferLength);
}

extern "C" DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  return copy_ansi(current_directory(), lpBuffer, nBufferLength);
}

extern "C" BOOL WINAPI SetCurrentDirectoryW(LPCWSTR lpPathName) {
  if (!lpPathName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return set_current_directory(wview(lpPathName)) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName) {
  const WideArg path(lpPathName);
  return SetCurrentDirectoryW(path.get());
}

extern "C" DWORD WINAPI GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
  const auto full = full_path_argument(lpFileName);
  if (!full) return 0;
  const DWORD result = copy_or_need(std::u16string_view(*full), lpBuffer, nBufferLength);
  if (lpFilePart && result < nBufferLength) {
    const std::size_t start = file_part_start(*full);
    *lpFilePart = start == std::u16string_view::npos ? nullptr : lpBuffer + start;
  }
  return result;
}

extern "C" DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  const WideArg name(lpFileName);
  const auto full = full_path_argument(name.get());
  if (!full) return 0;
  const DWORD result = copy_ansi(*full, lpBuffer, nBufferLength);
  if (lpFilePart && result < nBufferLength) {
    const std::size_t start = file_part_start(*full);
    // The offset in bytes of the ANSI text before the name (a double-byte page may use 0x5C in a character).
    *lpFilePart = start == std::u16string_view::npos
                      ? nullptr
                      : lpBuffer + wide_to_ansi(std::u16string_view(*full).substr(0, start)).size();
  }
  return result;
}

// The machine has one fixed drive, C:.
extern "C" UINT WINAPI GetDriveTypeW(LPCWSTR lpRootPathName) {
  if (!lpRootPathName) return DRIVE_FIXED;  // the current directory's drive
  return is_root_of_c(wview(lpRootPathName)) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

extern "C" UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName) {
  const WideArg root(lpRootPathName);
  return GetDriveTypeW(root.get());
}
