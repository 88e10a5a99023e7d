// vwin ini: get prints what GetPrivateProfileStringW returns (as UTF-8, lists one name per line), set
// and delete write through WritePrivateProfileStringW.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "profile_fixture.h"

namespace vwin::profile::testing {
namespace {

using vwin::testing::run_program;

// Runs the built vwin program; every command goes to this test's machine.
class IniCommandTest : public ProfileTest {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("VWIN_BIN_DIR");
    // Skips, instead of failing, when VWIN_BIN_DIR is unset or holds no vwin binary.
    if (!bin || !std::filesystem::exists(std::filesystem::path(bin) / "vwin")) GTEST_SKIP() << "vwin is not built";
  }
  // Runs vwin on this test's machine; returns the exit code, the output in `output`.
  int vwin(std::vector<std::string> args, std::string* output = nullptr) const {
    // args is taken by value, so prepending the machine option and the ini subcommand leaves the
    // caller's vector as it was.
    args.insert(args.begin(), {"--machine", machine_.root().string(), "ini"});
    return run_program("vwin", args, output);
  }
};

// The file the get cases read and the set and delete test edits.
constexpr char16_t kFile[] = u"C:\\Data\\cli.ini";

struct GetCase {
  const char* name;
  std::vector<std::string> args;  // after "get FILE"
  std::string output;
};

// The file below holds the greeting in quotes, and get prints it without them; --default drops its
// trailing blanks; --size 3 keeps size - 1 = 2 characters; with no section the section names
// print, one per line.
const GetCase kGetCases[] = {
    {"value", {"Main", "Greeting"}, "中文 value\n"},
    {"value_without_case", {"main", "GREETING"}, "中文 value\n"},
    {"default", {"Main", "Missing", "--default", "fallback  "}, "fallback\n"},
    {"no_default", {"Main", "Missing"}, "\n"},
    {"cut_to_size", {"Main", "Greeting", "--size", "3"}, "中文\n"},
    {"key_names", {"Main"}, "Greeting\nEmpty\n"},
    {"section_names", {"--sections"}, "Main\nOther\n"},
    {"section_names_without_section", {}, "Main\nOther\n"},
};

class IniGetTest : public IniCommandTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(IniGetTest, PrintsWhatTheWideFunctionReturns) {
  // A UTF-16 file keeps the Chinese text whatever the machine's code page.
  put_file(kFile, utf16_bytes(u"[Main]\r\nGreeting = \"中文 value\"\r\nEmpty=\r\n[Other]\r\n"));
  std::vector<std::string> args = {"get", "C:\\Data\\cli.ini"};
  // The case's arguments follow "get FILE".
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  std::string output;
  EXPECT_EQ(vwin(args, &output), 0);
  EXPECT_EQ(output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Table, IniGetTest, ::testing::ValuesIn(kGetCases),
                         [](const ::testing::TestParamInfo<GetCase>& param) { return param.param.name; });

// The set on an existing key replaces its line in place, the set into a new section adds [T] at
// the end, and the comment line stays; deleting A leaves the empty [S] header, while deleting T
// with no key removes the whole section.
TEST_F(IniCommandTest, SetAndDeleteEditTheFile) {
  put_file(kFile, "; kept\r\n[S]\r\nA=1\r\n");
  EXPECT_EQ(vwin({"set", "C:\\Data\\cli.ini", "S", "A", "2"}), 0);
  EXPECT_EQ(vwin({"set", "C:\\Data\\cli.ini", "T", "B", "3"}), 0);
  EXPECT_EQ(read_file(kFile), "; kept\r\n[S]\r\nA=2\r\n[T]\r\nB=3\r\n");
  EXPECT_EQ(vwin({"delete", "C:\\Data\\cli.ini", "S", "A"}), 0);
  EXPECT_EQ(vwin({"delete", "C:\\Data\\cli.ini", "T"}), 0);
  EXPECT_EQ(read_file(kFile), "; kept\r\n[S]\r\n");
}

TEST_F(IniCommandTest, FailedWriteAndBadUsageExitNonZero) {
  std::string output;
  // The exit code 1 is for a write that fails because the folder does not exist; 2 is for bad
  // usage: a missing value, a missing file name, or a --size that is not a number.
  EXPECT_EQ(vwin({"set", "C:\\No\\Folder\\x.ini", "S", "A", "1"}, &output), 1);
  EXPECT_EQ(vwin({"set", "C:\\Data\\cli.ini", "S"}, &output), 2);
  EXPECT_EQ(vwin({"get"}, &output), 2);
  EXPECT_EQ(vwin({"get", "C:\\x.ini", "--size", "many"}, &output), 2);
}

}  // namespace
}  // namespace vwin::profile::testing
