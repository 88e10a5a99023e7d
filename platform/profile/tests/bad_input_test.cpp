// Files that are not clean text: NUL bytes, a 100 KB line, no final line break, mixed line breaks, a
// UTF-16 file with an odd byte count or no final break, Ctrl-Z, an unclosed header, random bytes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "profile_fixture.h"
#include "profileapi.h"

namespace vwin::profile::testing {
namespace {

using namespace std::string_literals;

// Each test here writes its bytes to this one path with put_file before reading, so no case sees
// another case's bytes.
constexpr char16_t kFile[] = u"C:\\Data\\bad.ini";
// 100,000 characters is far beyond the 64-unit buffer of the table test: that case only checks
// that the line after it is still found, and LongLineValueIsReadWhole checks that the value itself
// comes back whole.
const std::string kLongValue(100'000, 'x');

// One file's raw bytes and one look-up in it; section and key go to GetPrivateProfileStringW with
// "(default)" as the default.
struct BadInputCase {
  const char* name;
  std::string bytes;
  const char16_t* section;
  const char16_t* key;
  std::u16string expected;  // "(default)" when the key is not found
};

// The byte strings use the s suffix so that an embedded \0 stays in the std::string; a plain
// literal would end at the first NUL and the NUL cases would test nothing.
const BadInputCase kCases[] = {
    {"nul_ends_the_line_text", "[S]\r\nA=ab\0cd\r\nB=2\r\n"s, u"S", u"A", u"ab"},
    {"line_after_nul", "[S]\r\nA=ab\0cd\r\nB=2\r\n"s, u"S", u"B", u"2"},
    {"nul_before_equals", "[S]\r\nA\0=1\r\n"s, u"S", u"A", u"(default)"},
    {"nul_in_utf16_file", utf16_bytes(u"[S]\r\nA=ab\0cd\r\nB=2\r\n"s), u"S", u"A", u"ab"},
    {"line_after_long_line", "[S]\r\nLong=" + kLongValue + "\r\nNext=1\r\n", u"S", u"Next", u"1"},
    {"no_final_line_break", "[S]\r\nA=1", u"S", u"A", u"1"},
    {"lf_line_breaks", "[S]\nA=1\nB=2\n", u"S", u"B", u"2"},
    {"lone_cr_line_break", "[S]\r\nA=1\nB=2\rC=3\r\n", u"S", u"B", u"2"},
    {"line_after_lone_cr", "[S]\r\nA=1\nB=2\rC=3\r\n", u"S", u"C", u"3"},
    {"blank_lines_of_every_kind", "\r\n\n\r[S]\r\r\n\nA=1", u"S", u"A", u"1"},
    {"utf16_odd_byte_count", utf16_bytes(u"[S]\r\nA=1\r\n") + "A", u"S", u"A", u"1"},
    {"utf16_without_final_break", utf16_bytes(u"[S]\r\nA=1"), u"S", u"A", u"1"},
    {"utf16_odd_byte_without_final_break", utf16_bytes(u"[S]\r\nA=12") + "\x33", u"S", u"A", u"12"},
    {"byte_order_mark_only", "\xFF\xFE", u"S", u"A", u"(default)"},
    {"single_byte_ff", "\xFF", u"S", u"A", u"(default)"},
    {"empty_file", "", u"S", u"A", u"(default)"},
    {"ctrl_z_at_end", "[S]\r\nA=1\x1A\r\n\x1A", u"S", u"A", u"1"},
    {"unclosed_header_is_a_key", "[S]\r\n[T\r\nB=2\r\n", u"S", u"B", u"2"},
    {"text_after_header", "[S] trailing\r\nA=1\r\n", u"S", u"A", u"1"},
};

// ProfileTest supplies the machine and put_file; the parameter is one row of kCases.
class BadInputTest : public ProfileTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, ReadsAsThePlatform) {
  const BadInputCase& c = GetParam();
  put_file(kFile, c.bytes);
  WCHAR buffer[64];
  // The 9-unit default "(default)" fits the 64-unit buffer, so a missing key comes back whole
  // instead of cut.
  const DWORD length = GetPrivateProfileStringW(c.section, c.key, u"(default)", buffer, 64, kFile);
  // The string is built from the returned length, not up to a terminator, so the check covers
  // exactly the units the call reports.
  EXPECT_EQ(std::u16string(buffer, length), c.expected);
}

// gtest appends each case's name to the test name, so every name must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadInputCase>& param) { return param.param.name; });

TEST_F(ProfileTest, LongLineValueIsReadWhole) {
  put_file(kFile, "[S]\r\nLong=" + kLongValue + "\r\n");
  // 200,000 units is room for the 100,000-character value plus its terminator, so nothing is cut:
  // the call returns 100,000, the last 'x' sits at index 99,999 and the NUL at 100,000.
  std::vector<WCHAR> buffer(200'000);
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"Long", u"", buffer.data(), 200'000, kFile), 100'000u);
  EXPECT_EQ(buffer[99'999], u'x');
  EXPECT_EQ(buffer[100'000], u'\0');
}

TEST_F(ProfileTest, RandomBytesGiveWellFormedResults) {
  // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
  std::mt19937 random(20240501);
  std::string bytes(65'536, '\0');
  const char structure[] = "[]=;\r\n \"'";
  for (char& b : bytes)
    b = random() % 4 == 0 ? structure[random() % (sizeof structure - 1)] : static_cast<char>(random() & 0xFF);
  // The second pass puts the FF FE byte-order mark in front, so the same bytes are read as UTF-16.
  for (const std::string& prefix : {std::string(), std::string("\xFF\xFE")}) {
    put_file(kFile, prefix + bytes);
    // Unused units stay '@', which makes a missing terminator visible.
    std::vector<WCHAR> names(70'000, u'@');
    const DWORD length = GetPrivateProfileSectionNamesW(names.data(), 70'000, kFile);
    // A double-NUL list returns at most size - 2, here 69,998, which leaves room for both
    // terminators.
    ASSERT_LE(length, 69'998u);
    EXPECT_EQ(names[length], u'\0');
    // A non-empty list must end its last name with a NUL, so the list ends in two NULs.
    EXPECT_TRUE(length == 0 || names[length - 1] == u'\0');
    // Writing into the garbled file must still succeed and read back as "value", 5 units.
    ASSERT_TRUE(WritePrivateProfileStringW(u"Added", u"Key", u"value", kFile));
    WCHAR value[16];
    EXPECT_EQ(GetPrivateProfileStringW(u"Added", u"Key", u"", value, 16, kFile), 5u);
  }
}

}  // namespace
}  // namespace vwin::profile::testing
