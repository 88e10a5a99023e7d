// Command lines split into argument vectors as the platform's programs read them: blanks, quotes,
// backslashes before quotes, doubled quotes inside quoted text, and the simpler reading of the program
// name in front of a whole command line.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "shellapi.h"
#include "winbase.h"
#include "winerror.h"

namespace vwin::shell::testing {
namespace {

using Arguments = std::vector<std::u16string>;

TEST(SplitArgumentsTest, FollowsTheQuoteAndBackslashRules) {
  struct Case {
    const char* name;
    std::u16string_view text;
    Arguments expected;
  };
  // Worked cases: three backslashes before a quote give one backslash and a literal quote
  // ("a\\\"b" becomes a\"b); two before a quote give one backslash and the quote closes the
  // argument; backslashes not followed by a quote stay as they are.
  const Case cases[] = {
      {"empty", u"", {}},
      {"blanks only", u"  \t ", {}},
      {"words", u"2  22\tx", {u"2", u"22", u"x"}},
      {"quoted blanks", u"\"ThermalWvx3364\" \"C:\\Log Files\"", {u"ThermalWvx3364", u"C:\\Log Files"}},
      {"quotes inside a word", u"a\"b c\"d e", {u"ab cd", u"e"}},
      {"escaped quote", u"say\\\"hi\\\"", {u"say\"hi\""}},
      {"even backslashes before a quote", u"\"C:\\\\\" next", {u"C:\\", u"next"}},
      {"odd backslashes before a quote", u"a\\\\\\\"b", {u"a\\\"b"}},
      {"backslashes without a quote", u"C:\\Logs\\ \\\\server\\share", {u"C:\\Logs\\", u"\\\\server\\share"}},
      {"doubled quote inside quotes", u"\"a\"\"b\" c", {u"a\"b", u"c"}},
      {"empty quoted argument", u"\"\" x", {u"", u"x"}},
      {"unclosed quote", u"\"open to the end", {u"open to the end"}},
  };
  // Each case carries its name so a failure says which rule broke.
  for (const Case& test : cases) EXPECT_EQ(split_arguments(test.text), test.expected) << test.name;
}

TEST(SplitCommandLineTest, ReadsTheProgramNameWithoutEscapes) {
  struct Case {
    const char* name;
    std::u16string_view line;
    Arguments expected;
  };
  const Case cases[] = {
      {"plain", u"setlink.exe 999", {u"setlink.exe", u"999"}},
      {"quoted name with blanks", u"\"C:\\Program Files\\a.exe\" -x", {u"C:\\Program Files\\a.exe", u"-x"}},
      {"backslash before the closing quote", u"\"C:\\Tools\\\" a", {u"C:\\Tools\\", u"a"}},
      {"name only", u"viewer", {u"viewer"}},
  };
  for (const Case& test : cases) EXPECT_EQ(split_command_line(test.line), test.expected) << test.name;
}

class CommandLineToArgvTest : public ShellTest {};

TEST_F(CommandLineToArgvTest, ReturnsOneBlockOfPointersAndTexts) {
  int count = 0;
  // The pointer array and the texts come back in one block, ended by a null pointer after `count`
  // entries, so a single LocalFree releases both.
  LPWSTR* arguments = CommandLineToArgvW(u"\"C:\\Drivane\\Install.exe\" 2 \"two words\"", &count);
  ASSERT_NE(arguments, nullptr);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::u16string(arguments[0]), u"C:\\Drivane\\Install.exe");
  EXPECT_EQ(std::u16string(arguments[1]), u"2");
  EXPECT_EQ(std::u16string(arguments[2]), u"two words");
  EXPECT_EQ(arguments[3], nullptr);
  EXPECT_EQ(LocalFree(arguments), nullptr);
}

TEST_F(CommandLineToArgvTest, WithoutACountFailsWithInvalidParameter) {
  // The last error is preset so the check shows the call sets ERROR_INVALID_PARAMETER itself.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(CommandLineToArgvW(u"a b", nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace vwin::shell::testing
