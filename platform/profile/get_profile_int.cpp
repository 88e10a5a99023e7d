// GetPrivateProfileInt: the value read as GetPrivateProfileString reads it into a 30-character buffer,
// then converted as the platform converts text to an integer with base 0.
#include "base/base.h"
#include "profile/api_guard.h"
#include "profile/profile_read.h"
#include "profileapi.h"

using namespace vwin::profile;

namespace {

constexpr std::size_t kValueCapacity = 30;

int digit_value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

// Characters up to the space are skipped, one sign is taken, "0x", "0o" and "0b" choose base 16, 8
// and 2, and digits are read until the first that is not one of the base; the sum wraps at 32 bits.
UINT text_to_integer(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] <= u' ' && text[i] != u'\0') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  UINT base = 10;
  if (i + 1 < text.size() && text[i] == u'0') {
    const char16_t marker = text[i + 1];
    base = marker == u'x' ? 16 : marker == u'o' ? 8 : marker == u'b' ? 2 : 10;
    if (base != 10) i += 2;
  }
  UINT total = 0;
  for (; i < text.size(); ++i) {
    const int digit = digit_value(text[i]);
    if (digit >= static_cast<int>(base)) break;
    total = total * base + static_cast<UINT>(digit);
  }
  return negative ? 0u - total : total;
}

UINT read_integer(const WCHAR* section, const WCHAR* key, INT fallback, const WCHAR* file_name) {
  const ProfileText result = read_profile_text(section, key, file_name);
  if (result.error) SetLastError(result.error);
  const std::u16string_view text = std::u16string_view(result.text).substr(0, kValueCapacity - 1);
  if (result.kind == ProfileText::Kind::use_default || text.empty()) return static_cast<UINT>(fallback);
  return text_to_integer(text);
}

}  // namespace

extern "C" {

UINT WINAPI GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  return guarded<UINT>(static_cast<UINT>(nDefault),
                       [&] { return read_integer(lpAppName, lpKeyName, nDefault, lpFileName); });
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  return guarded<UINT>(static_cast<UINT>(nDefault), [&] {
    const vwin::WideArg section(lpAppName), key(lpKeyName), file(lpFileName);
    return read_integer(section.get(), key.get(), nDefault, file.get());
  });
}

}  // extern "C"
