// A parameter string for the shell that the started program reads back as exactly the given arguments,
// whatever blanks, quotes and backslashes they hold: the platform's programs split their command line
// with the rules of CommandLineToArgvW, so each argument is put in quotes, a quote inside it is escaped
// with a backslash, and the backslashes that come before a quote (or before the closing quote) are doubled.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

std::u16string QuoteArgument(std::u16string_view argument);
// The quoted arguments, separated by one blank.
std::u16string JoinArguments(std::initializer_list<std::u16string_view> arguments);
