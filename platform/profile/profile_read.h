// What the read functions find in a file, before it meets the caller's buffer and character set.
#pragma once

#include <string>

#include "windef.h"

namespace vwin::profile {

struct ProfileText {
  enum class Kind { value, list, use_default };
  Kind kind = Kind::use_default;
  std::u16string text;  // the value, or the names each followed by a NUL
  DWORD error = 0;      // last-error code to set; 0 leaves it as it was
};

// GetPrivateProfileString: a null section lists the section names, a null key the section's key names;
// a value loses one pair of matching surrounding quotes.
ProfileText read_profile_text(const WCHAR* section, const WCHAR* key, const WCHAR* file_name);
// GetPrivateProfileSection: the section's lines as "name=value" (or "name" for a line without "=").
ProfileText read_section_lines(const WCHAR* section, const WCHAR* file_name);

// The default as the platform uses it: without trailing blanks; null is empty.
std::u16string_view trim_default(std::u16string_view text);
std::string_view trim_default(std::string_view text);

}  // namespace vwin::profile
