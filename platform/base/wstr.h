// UTF-16 text helpers shared by every module: conversions to and from UTF-8, lengths, and the
// case-insensitive comparison Windows uses for names (keys, files, sections).
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace vwin {

std::string to_utf8(std::u16string_view text);
std::u16string to_utf16(std::string_view utf8);

// Length of a zero-terminated UTF-16 string; 0 for nullptr.
std::size_t wlen(const WCHAR* text);
inline std::u16string_view wview(const WCHAR* text) {
  return {text ? text : u"", wlen(text)};
}

// Upper-case mapping of one UTF-16 unit as the platform uses for name comparison.
char16_t upcase(char16_t c);
std::u16string upcase(std::u16string_view text);
bool iequals(std::u16string_view a, std::u16string_view b);
int icompare(std::u16string_view a, std::u16string_view b);
bool iequals_ascii(std::string_view a, std::string_view b);

// Copies text into a caller buffer of `capacity` units, always terminating when capacity > 0.
// Returns the number of units copied, not counting the terminator.
std::size_t copy_truncated(std::u16string_view text, WCHAR* buffer, std::size_t capacity);

// Ordering for std::map keys that compares names without case.
struct ILess {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return icompare(a, b) < 0; }
};

}  // namespace vwin
