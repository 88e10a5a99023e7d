// windows_text, the build step that turns the UTF-8 sources into the package's Windows text files: the
// bytes it writes for each kind of input, and the inputs it refuses (exit 1, no file written).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "driver_folder.h"
#include "temp_machine.h"

namespace package::testing {
namespace {

using namespace std::string_literals;

// One row of the table. The name becomes the test's name, so it may only hold letters, digits and
// underscores. The mode is passed as the tool's first argument.
struct ConversionCase {
  const char* name;
  const char* mode;
  std::string input;
  int exit_code;
  std::optional<std::string> output;  // nullopt: no file written
};

// A UTF-16LE file: the byte-order mark, then each unit low byte first.
std::string utf16_file(std::u16string_view text) {
  // Expected output starts with the bytes FF FE, then each unit low byte first, so 'A' (0x0041)
  // becomes 41 00. An empty text gives only the two mark bytes.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Put in front of an otherwise valid source to check that the tool refuses a byte-order mark in
// its input.
const std::string kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Success rows give the exact output bytes, and rejection rows expect exit 1 and no file. The nul
// row uses the s suffix so the NUL stays in the string; without it the input would stop at "A=".
const ConversionCase kConversionCases[] = {
    {"utf16_lf_becomes_crlf", "--utf16", "[S]\nA=1\n", 0, utf16_file(u"[S]\r\nA=1\r\n")},
    {"utf16_crlf_kept", "--utf16", "A=1\r\n", 0, utf16_file(u"A=1\r\n")},
    {"utf16_final_break_added", "--utf16", "A=1", 0, utf16_file(u"A=1\r\n")},
    {"utf16_chinese", "--utf16", "\xE4\xB8\xAD\n", 0, utf16_file(u"\u4E2D\r\n")},
    {"utf16_surrogate_pair", "--utf16", "\xF0\x9F\x96\xA8\n", 0, utf16_file(u"\U0001F5A8\r\n")},
    {"utf16_empty", "--utf16", "", 0, utf16_file(u"")},
    {"ascii_lf_becomes_crlf", "--ascii", "[S]\nA=1\n", 0, "[S]\r\nA=1\r\n"},
    {"malformed_utf8", "--utf16", "A=\xC3\n", 1, std::nullopt},
    {"overlong_utf8", "--utf16", "A=\xC0\xAF\n", 1, std::nullopt},
    {"encoded_surrogate", "--utf16", "A=\xED\xA0\x80\n", 1, std::nullopt},
    {"lone_carriage_return", "--utf16", "A=1\rB=2\n", 1, std::nullopt},
    {"nul_character", "--utf16", "A=\0\n"s, 1, std::nullopt},
    {"byte_order_mark_in_source", "--utf16", kUtf8ByteOrderMark + "A=1\n", 1, std::nullopt},
    {"non_ascii_in_ascii_mode", "--ascii", "A=\xC3\xA9\n", 1, std::nullopt},
};

class WindowsTextTest : public vwin::testing::MachineTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(WindowsTextTest, ConvertsOrRefuses) {
  const ConversionCase& c = GetParam();
  const std::filesystem::path input = machine_.root() / "input.txt";
  const std::filesystem::path output = machine_.root() / "output.txt";
  // Written in binary so the source's LF and CR bytes reach the tool unchanged.
  std::ofstream(input, std::ios::binary) << c.input;
  // The exit code is checked for every row, whether the row succeeds or is refused.
  EXPECT_EQ(vwin::testing::run_program("windows_text", {c.mode, input.string(), output.string()}), c.exit_code);
  if (c.output) {
    EXPECT_EQ(read_bytes(output), *c.output);
  } else {
    // On refusal nothing may exist at the target path, not even a partly written file.
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

// ValuesIn makes one test per row, and the lambda names each test after its row's name field.
INSTANTIATE_TEST_SUITE_P(Table, WindowsTextTest, ::testing::ValuesIn(kConversionCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& param) { return param.param.name; });

}  // namespace
}  // namespace package::testing
