// Text arguments of the spooler functions: the A functions' strings converted to UTF-16 for the one
// implementation behind both variants, and lists of names (NUL-separated, ending with an empty name).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin::spooler {

// UTF-16 copies of ANSI strings, alive as long as the object; null stays null.
class WideStrings {
 public:
  WCHAR* add(const char* text);
  WCHAR* add_list(const char* texts);  // a NUL-separated list

 private:
  std::deque<std::u16string> kept_;
};

std::vector<std::u16string> split_list(const WCHAR* texts);
std::u16string text_of(const WCHAR* text);  // empty for null

}  // namespace vwin::spooler
