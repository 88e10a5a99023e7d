// ANSI code pages for the A functions: conversions between a code page and UTF-16 through iconv.
// Code page 0 (CP_ACP) is the attached machine's ANSI code page, which the machine hands over when a
// process attaches (1252 until then).
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace vwin {

UINT active_code_page();
// Set by the machine when the process attaches to it.
void set_active_code_page(UINT code_page);
// Whether iconv knows the code page (0, 1252, 936, 950, 65001 and a few more).
bool code_page_supported(UINT code_page);
// The OEM code page that goes with the ANSI one: 437 beside 1252, the same page for the Chinese ones.
UINT oem_code_page();
// A byte that starts no valid sequence becomes "?" (U+FFFD for UTF-8) and sets `invalid`; in 1252
// every byte maps.
std::u16string ansi_to_wide(std::string_view text, UINT code_page = 0, bool* invalid = nullptr);
// Units that cannot be encoded become `default_char`; `used_default` reports it.
std::string wide_to_ansi(std::u16string_view text, UINT code_page = 0, bool* used_default = nullptr,
                         char default_char = '?');

// A's argument as W: nullptr stays nullptr.
struct WideArg {
  explicit WideArg(const char* text, UINT code_page = 0);
  const WCHAR* get() const { return is_null ? nullptr : value.c_str(); }
  std::u16string value;
  bool is_null;
};

}  // namespace vwin
