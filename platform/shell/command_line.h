// Command lines split into arguments as the platform's programs read them:
//   arguments are separated by blanks and tabs; "quoted text" keeps its blanks and may sit inside an
//   argument; 2n backslashes before a quote give n backslashes and the quote opens or closes quoted text;
//   2n+1 backslashes before a quote give n backslashes and a literal quote; other backslashes are
//   literal; inside quoted text two quotes in a row give one literal quote.
// The program name that starts a whole command line is read more simply: up to the next quote when it
// starts with one, else up to the first blank; backslashes are never special in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vwin::shell {

// The arguments of a parameter string (no program name in front).
std::vector<std::u16string> split_arguments(std::u16string_view text);
// A whole command line: the program name, then its arguments.
std::vector<std::u16string> split_command_line(std::u16string_view line);

}  // namespace vwin::shell
