// The log viewer's parameter string: each argument quoted so that a program splitting its command line
// by the platform's rules (CommandLineToArgvW) reads back exactly the arguments given.
#include "pages/main_page_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shellapi.h"
#include "winbase.h"

namespace {

struct QuoteCase {
  const WCHAR* argument;
  const WCHAR* quoted;
};

const QuoteCase kCases[] = {
    {u"ThermalWvx3364", u"\"ThermalWvx3364\""},
    {u"C:\\Logs\\with blanks", u"\"C:\\Logs\\with blanks\""},
    {u"C:\\Logs\\", u"\"C:\\Logs\\\\\""},
    {u"say \"hi\"", u"\"say \\\"hi\\\"\""},
    {u"a\\\"b", u"\"a\\\\\\\"b\""},
    {u"a\\\\b", u"\"a\\\\b\""},
    {u"\"", u"\"\\\"\""},
    {u"", u"\"\""},
};

std::vector<std::u16string> Split(const std::u16string& line) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::u16string> result;
  for (int i = 0; i < count; ++i) result.emplace_back(arguments[i]);
  LocalFree(arguments);
  return result;
}

TEST(MainArgumentsTest, EachArgumentIsQuotedAndReadBackUnchanged) {
  for (const QuoteCase& c : kCases) {
    SCOPED_TRACE(std::string(c.argument, c.argument + std::u16string_view(c.argument).size()));
    EXPECT_EQ(QuoteArgument(c.argument), c.quoted);
    const std::u16string line = u"viewer.exe " + JoinArguments({u"ThermalWvx3364", c.argument});
    EXPECT_EQ(Split(line), (std::vector<std::u16string>{u"viewer.exe", u"ThermalWvx3364", c.argument}));
  }
}

}  // namespace
