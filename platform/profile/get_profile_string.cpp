// GetPrivateProfileString, GetPrivateProfileSection and GetPrivateProfileSectionNames. The A functions
// look up through the W path and hand over the result in the machine's ANSI code page.
#include "base/base.h"
#include "profile/api_guard.h"
#include "profile/profile_buffer.h"
#include "profileapi.h"

using vwin::wide_to_ansi;
using vwin::WideArg;
using vwin::wview;
using namespace vwin::profile;

namespace {

// Passes the kind, text and error on to deliver, which fills the caller's buffer and returns the
// count. full is passed through unchanged: the string functions give is_cut and the section
// functions keep the default fits.
DWORD deliver_wide(const ProfileText& result, LPWSTR buffer, DWORD size, FullList full = FullList::fits) {
  return deliver<WCHAR>(result.kind, result.text, result.error, buffer, size, full);
}

// The text is converted to the machine's ANSI code page first, so deliver measures the converted
// bytes against the char buffer, not the UTF-16 length.
DWORD deliver_ansi(const ProfileText& result, LPSTR buffer, DWORD size, FullList full = FullList::fits) {
  const std::string text = wide_to_ansi(result.text);
  return deliver<char>(result.kind, text, result.error, buffer, size, full);
}

}  // namespace

extern "C" {

DWORD WINAPI GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                                      DWORD nSize, LPCWSTR lpFileName) {
  return guarded<DWORD>(0, [&] {
    ProfileText result = read_profile_text(lpAppName, lpKeyName, lpFileName);
    // When the lookup says use_default, the caller's default, after trim_default, replaces the
    // text. The kind stays use_default, so deliver still sees that case.
    if (result.kind == ProfileText::Kind::use_default) result.text = trim_default(wview(lpDefault));
    return deliver_wide(result, lpReturnedString, nSize, FullList::is_cut);
  });
}

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                      DWORD nSize, LPCSTR lpFileName) {
  return guarded<DWORD>(0, [&] {
    // The arguments are widened once and looked up through the W path. The WideArg objects live
    // for the whole lambda, so their get() pointers stay valid during the lookup.
    const WideArg section(lpAppName), key(lpKeyName), file(lpFileName);
    const ProfileText result = read_profile_text(section.get(), key.get(), file.get());
    if (result.kind != ProfileText::Kind::use_default)
      return deliver_ansi(result, lpReturnedString, nSize, FullList::is_cut);
    // The default is trimmed and delivered in its own bytes rather than round-tripped through
    // UTF-16, and with the default FullList instead of is_cut. A null lpDefault counts as empty.
    const std::string_view fallback = trim_default(std::string_view(lpDefault ? lpDefault : ""));
    return deliver<char>(result.kind, fallback, result.error, lpReturnedString, nSize);
  });
}

DWORD WINAPI GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  // The whole section is read as lines and delivered with the default FullList.
  return guarded<DWORD>(
      0, [&] { return deliver_wide(read_section_lines(lpAppName, lpFileName), lpReturnedString, nSize); });
}

DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  return guarded<DWORD>(0, [&] {
    const WideArg section(lpAppName), file(lpFileName);
    return deliver_ansi(read_section_lines(section.get(), file.get()), lpReturnedString, nSize);
  });
}

DWORD WINAPI GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName) {
  // A null section and key ask read_profile_text for the file's section names instead of a value.
  return guarded<DWORD>(
      0, [&] { return deliver_wide(read_profile_text(nullptr, nullptr, lpFileName), lpszReturnBuffer, nSize); });
}

DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  return guarded<DWORD>(0, [&] {
    const WideArg file(lpFileName);
    return deliver_ansi(read_profile_text(nullptr, nullptr, file.get()), lpszReturnBuffer, nSize);
  });
}

}  // extern "C"
