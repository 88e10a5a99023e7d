// The loader's Win32 surface: argument checks, A/W conversion and the platform's buffer rules.
#include "libloaderapi.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/base.h"
#include "errhandlingapi.h"
#include "loader/modules.h"
#include "winerror.h"

namespace {

// The documented rule since Vista: a name that does not fit is cut to nSize - 1 characters plus the
// terminator, the result is nSize and the last error ERROR_INSUFFICIENT_BUFFER.
template <typename Char>
DWORD copy_file_name(std::basic_string_view<Char> name, Char* buffer, DWORD size) {
  if (!buffer && size > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (name.size() < size) {
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = Char{};
    return static_cast<DWORD>(name.size());
  }
  if (size > 0) {
    std::copy_n(name.begin(), size - 1, buffer);
    buffer[size - 1] = Char{};
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

// The ANSI form of the longest start of `name` whose bytes fit in `limit`: a cut ANSI name never ends
// in half a double-byte character.
std::string ansi_prefix(std::u16string_view name, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const bool pair = i + 1 < name.size() && name[i] >= 0xD800 && name[i] <= 0xDBFF;
    const std::string character = vwin::wide_to_ansi(name.substr(i, pair ? 2 : 1));
    if (out.size() + character.size() > limit) break;
    out += character;
    i += pair ? 2 : 1;
  }
  return out;
}

constexpr DWORD kSupportedLoadFlags = LOAD_WITH_ALTERED_SEARCH_PATH;

}  // namespace

extern "C" {

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) {
  return LoadLibraryExW(lpLibFileName, nullptr, 0);
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  return LoadLibraryExA(lpLibFileName, nullptr, 0);
}

HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (!lpLibFileName || hFile || (dwFlags & ~kSupportedLoadFlags)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return vwin::loader::load_module(vwin::wview(lpLibFileName));
}

HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  const vwin::WideArg name(lpLibFileName);
  return LoadLibraryExW(name.get(), hFile, dwFlags);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  return vwin::loader::free_module(hLibModule) ? TRUE : FALSE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  return vwin::loader::module_export(hModule, lpProcName);
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  if (!lpModuleName) return vwin::loader::program_module();
  return vwin::loader::find_module(vwin::wview(lpModuleName));
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  const vwin::WideArg name(lpModuleName);
  return GetModuleHandleW(name.get());
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  const auto path = vwin::loader::module_path(hModule);
  if (!path) return 0;
  return copy_file_name(std::u16string_view(*path), lpFilename, nSize);
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  const auto path = vwin::loader::module_path(hModule);
  if (!path) return 0;
  const std::string ansi = vwin::wide_to_ansi(*path);
  if (ansi.size() < nSize || nSize == 0 || !lpFilename)
    return copy_file_name(std::string_view(ansi), lpFilename, nSize);
  const std::string cut = ansi_prefix(*path, nSize - 1);
  std::copy(cut.begin(), cut.end(), lpFilename);
  lpFilename[cut.size()] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return nSize;
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule) {
  // Libraries never receive thread notifications here, so there is nothing to turn off.
  if (vwin::loader::is_module(hLibModule)) return TRUE;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return FALSE;
}

}  // extern "C"
