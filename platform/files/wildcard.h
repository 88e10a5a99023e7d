// File-name patterns as the platform's searches read them, without regard to case:
//   "*"      any run of characters;  "*.*" alone matches every name, with or without a dot
//   "*" before "."   any run up to the name's last dot ("*.txt", "*." for names without a dot)
//   "?"      one character other than a dot; at a dot or at the end of the name it matches nothing
//   "." before "?", "*" or the end   a dot, or nothing at the end of the name ("readme.*" finds "readme")
#pragma once

#include <string_view>

namespace vwin::files {

bool matches_pattern(std::u16string_view pattern, std::u16string_view name);

}  // namespace vwin::files
