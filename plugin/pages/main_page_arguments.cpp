/*
 * Quotes each argument so that a command line split by the CommandLineToArgvW rules gives it back
 * unchanged, and joins the quoted arguments with single blanks.
 */
#include "pages/main_page_arguments.h"

std::u16string QuoteArgument(std::u16string_view argument) {
  std::u16string quoted(1, u'"');
  std::size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they are literal.
    quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    quoted.push_back(c);
    backslashes = 0;
  }
  quoted.append(2 * backslashes, u'\\');
  quoted.push_back(u'"');
  return quoted;
}

std::u16string JoinArguments(std::initializer_list<std::u16string_view> arguments) {
  std::u16string joined;
  for (std::u16string_view argument : arguments) {
    if (!joined.empty()) joined.push_back(u' ');
    joined += QuoteArgument(argument);
  }
  return joined;
}
