// WritePrivateProfileStringA/W: in-place replacement, new keys and sections, deletion of keys and
// sections, and files kept in their encoding, each case through A and W on an ANSI and a UTF-16 file.
#include <gtest/gtest.h>

#include <thread>

#include "errhandlingapi.h"
#include "profile_fixture.h"
#include "profileapi.h"
#include "winerror.h"

namespace vwin::profile::testing {
namespace {

// Every table case reads and writes this one file in C:\Data.
constexpr char16_t kFile[] = u"C:\\Data\\settings.ini";

// One row of the table, run once for each of the four variants; nullopt arguments become null
// pointers.
struct WriteCase {
  const char* name;
  std::optional<std::u16string> before;  // nullopt: no file
  std::optional<std::u16string> section;
  std::optional<std::u16string> key;
  std::optional<std::u16string> value;
  // The expected return of the write, compared exactly, so TRUE and FALSE must match.
  BOOL returned;
  DWORD error;                          // kSentinelError: left as it was
  std::optional<std::u16string> after;  // nullopt: no file
};

// Has a comment line, spaces around '=', a ';' inside a value and a blank line before [T].
// replaces_value_in_place shows the whole line rewritten as "A=new".
const std::u16string kTwoSections = u"; settings\r\n[S]\r\nA = old ; not a comment\r\nB=2\r\n\r\n[T]\r\nX=1\r\n";

// Section and key names match without case and with spaces trimmed, and the file's own spelling is
// kept. A new key goes after the section's last key, ahead of any blank line; a new section goes
// at the end. A last line without a break gets "\r\n" before anything is added after it.
const WriteCase kCases[] = {
    {"replaces_value_in_place", kTwoSections, u"S", u"A", u"new", TRUE, kSentinelError,
     u"; settings\r\n[S]\r\nA=new\r\nB=2\r\n\r\n[T]\r\nX=1\r\n"},
    {"keeps_the_file_spelling_of_the_key", kTwoSections, u"s", u" a ", u"new", TRUE, kSentinelError,
     u"; settings\r\n[S]\r\nA=new\r\nB=2\r\n\r\n[T]\r\nX=1\r\n"},
    {"adds_key_after_the_last_key", kTwoSections, u"S", u"C", u"3", TRUE, kSentinelError,
     u"; settings\r\n[S]\r\nA = old ; not a comment\r\nB=2\r\nC=3\r\n\r\n[T]\r\nX=1\r\n"},
    {"adds_section_at_the_end", kTwoSections, u" U ", u" K ", u"v", TRUE, kSentinelError,
     u"; settings\r\n[S]\r\nA = old ; not a comment\r\nB=2\r\n\r\n[T]\r\nX=1\r\n[U]\r\nK=v\r\n"},
    {"adds_key_to_empty_section", u"[S]\r\n[T]\r\n", u"S", u"K", u"v", TRUE, kSentinelError, u"[S]\r\nK=v\r\n[T]\r\n"},
    {"writes_empty_value", u"[S]\r\nA=1\r\n", u"S", u"A", u"", TRUE, kSentinelError, u"[S]\r\nA=\r\n"},
    {"gives_a_value_to_a_line_without_equals", u"[S]\r\nA\r\n", u"S", u"a", u"1", TRUE, kSentinelError,
     u"[S]\r\nA=1\r\n"},
    {"replaces_first_duplicate", u"[S]\r\nA=1\r\n[S]\r\nA=2\r\n", u"S", u"A", u"9", TRUE, kSentinelError,
     u"[S]\r\nA=9\r\n[S]\r\nA=2\r\n"},
    {"keeps_lf_line_ends", u"[S]\nA=1\nB=2\n", u"S", u"A", u"9", TRUE, kSentinelError, u"[S]\nA=9\nB=2\n"},
    {"completes_last_line_before_adding_key", u"[S]\r\nA=1", u"S", u"B", u"2", TRUE, kSentinelError,
     u"[S]\r\nA=1\r\nB=2\r\n"},
    {"completes_last_line_before_adding_section", u"[S]\r\nA=1", u"T", u"B", u"2", TRUE, kSentinelError,
     u"[S]\r\nA=1\r\n[T]\r\nB=2\r\n"},
    {"replaces_value_of_last_line_without_break", u"[S]\r\nA=1", u"S", u"A", u"2", TRUE, kSentinelError, u"[S]\r\nA=2"},
    {"deletes_key", u"[S]\r\nA=1\r\nB=2\r\n", u"S", u"A", std::nullopt, TRUE, kSentinelError, u"[S]\r\nB=2\r\n"},
    {"deleting_missing_key_changes_nothing", u"[S]\r\nA=1\r\n", u"S", u"Z", std::nullopt, TRUE, kSentinelError,
     u"[S]\r\nA=1\r\n"},
    {"deletes_section_with_its_lines", u"[S]\r\nA=1\r\n[T]\r\n; t\r\nB=2\r\n\r\n[U]\r\nC=3\r\n", u"t", std::nullopt,
     u"ignored", TRUE, kSentinelError, u"[S]\r\nA=1\r\n[U]\r\nC=3\r\n"},
    {"deletes_last_section", u"[S]\r\nA=1\r\n[T]\r\nB=2", u"T", std::nullopt, std::nullopt, TRUE, kSentinelError,
     u"[S]\r\nA=1\r\n"},
    {"deletes_first_duplicate_section", u"[S]\r\nA=1\r\n[S]\r\nA=2\r\n", u"S", std::nullopt, std::nullopt, TRUE,
     kSentinelError, u"[S]\r\nA=2\r\n"},
    {"creates_ansi_file", std::nullopt, u"S", u"K", u"v", TRUE, kSentinelError, u"[S]\r\nK=v\r\n"},
    {"deleting_in_missing_file_creates_nothing", std::nullopt, u"S", u"K", std::nullopt, TRUE, kSentinelError,
     std::nullopt},
    {"null_section_fails", u"[S]\r\nA=1\r\n", std::nullopt, u"A", u"2", FALSE, ERROR_FILE_NOT_FOUND, u"[S]\r\nA=1\r\n"},
    {"all_null_flushes_and_fails", u"[S]\r\nA=1\r\n", std::nullopt, std::nullopt, std::nullopt, FALSE,
     ERROR_FILE_NOT_FOUND, u"[S]\r\nA=1\r\n"},
};

// The fixture's helpers of these names sit in an unnamed namespace of its own file, so this file
// has its own.
const char* narrow_or_null(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}
const WCHAR* wide_or_null(const std::optional<std::u16string>& text) {
  return text ? text->c_str() : nullptr;
}
std::optional<std::string> narrow_optional(const std::optional<std::u16string>& text) {
  return text ? std::optional<std::string>(narrow(*text)) : std::nullopt;
}

// In the A branch the converted temporaries live until the end of the full expression, so their
// pointers stay valid during the call.
BOOL write(Api api, const WriteCase& c, std::u16string_view file) {
  if (api == Api::wide)
    return WritePrivateProfileStringW(wide_or_null(c.section), wide_or_null(c.key), wide_or_null(c.value),
                                      std::u16string(file).c_str());
  return WritePrivateProfileStringA(narrow_or_null(narrow_optional(c.section)), narrow_or_null(narrow_optional(c.key)),
                                    narrow_or_null(narrow_optional(c.value)), narrow(file).c_str());
}

class WriteStringTest : public ProfileTest, public ::testing::WithParamInterface<std::tuple<WriteCase, Variant>> {};

TEST_P(WriteStringTest, MatchesThePlatform) {
  const auto& [c, variant] = GetParam();
  // other.ini makes C:\Data exist even in cases with no `before` file, since a write does not
  // create missing folders.
  put_file(u"C:\\Data\\other.ini", "");
  if (c.before) put_file(kFile, file_bytes(variant.file, *c.before));
  SetLastError(kSentinelError);
  EXPECT_EQ(write(variant.api, c, kFile), c.returned);
  EXPECT_EQ(GetLastError(), c.error);
  // A file keeps its encoding; a new file is ANSI.
  const FileKind written_kind = c.before ? variant.file : FileKind::ansi;
  // A nullopt `after` expects the file to be absent, as when deleting in a missing file.
  const auto expected = c.after ? std::optional<std::string>(file_bytes(written_kind, *c.after)) : std::nullopt;
  EXPECT_EQ(read_file(kFile), expected);
}

// Crosses the 21 cases with the 4 variants, giving 84 tests named by CaseAndVariantName.
INSTANTIATE_TEST_SUITE_P(Table, WriteStringTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(all_variants())),
                         CaseAndVariantName());

using WriteTest = ProfileTest;

// Reads, writes, then deletes the section, checking after each write that the read sees the new
// contents.
TEST_F(WriteTest, WrittenValueIsReadBack) {
  put_file(kFile, utf16_bytes(u"[S]\r\nA=1\r\n"));
  WCHAR buffer[16] = {};
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"A", u"", buffer, 16, kFile), 1u);
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"A", u"22", kFile));
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"A", u"", buffer, 16, kFile), 2u);
  EXPECT_EQ(std::u16string(buffer), u"22");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", nullptr, nullptr, kFile));
  // The fallback "gone" has length 4, which shows the key left with its section.
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"A", u"gone", buffer, 16, kFile), 4u);
}

TEST_F(WriteTest, FolderMustExist) {
  SetLastError(kSentinelError);
  // No folder on the path is created, and the write fails with ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"A", u"1", u"C:\\No\\Such\\Folder\\x.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(WriteTest, ManyKeysBuildOneSection) {
  put_file(u"C:\\Data\\other.ini", "");
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  // Codes 0x20 to 0x7F give 96 keys, each two hex digits, such as "20" and "7F".
  for (int code = 0x20; code < 0x80; ++code) {
    const std::u16string key{kHex[code >> 4], kHex[code & 15]};
    ASSERT_TRUE(WritePrivateProfileStringW(u"Character Translation Table", key.c_str(), u"1B 40 ", kFile));
  }
  WCHAR names[1024];
  const DWORD length = GetPrivateProfileStringW(u"Character Translation Table", nullptr, u"", names, 1024, kFile);
  // Key listing: 96 names of 2 characters, each followed by a null, makes 96 × 3 = 288.
  EXPECT_EQ(length, 96u * 3);
  WCHAR value[16];
  // The value was written as "1B 40 " but reads back as 5 characters, without the trailing space.
  EXPECT_EQ(GetPrivateProfileStringW(u"Character Translation Table", u"7F", u"", value, 16, kFile), 5u);
}

TEST_F(WriteTest, ConcurrentWritersKeepEachOthersKeys) {
  put_file(kFile, "[S]\r\n");
  // Each writer adds 50 keys of the form prefix plus two digits, from A00 to A49 for prefix A.
  auto writer = [](char16_t prefix) {
    for (int i = 0; i < 50; ++i) {
      const std::u16string key =
          std::u16string(1, prefix) + static_cast<char16_t>(u'0' + i / 10) + static_cast<char16_t>(u'0' + i % 10);
      WritePrivateProfileStringW(u"S", key.c_str(), u"v", kFile);
    }
  };
  std::vector<std::thread> writers;
  // The view spans four characters, without the terminator, so there are exactly four writers.
  for (char16_t prefix : std::u16string_view(u"ABCD")) writers.emplace_back(writer, prefix);
  for (std::thread& thread : writers) thread.join();
  std::vector<WCHAR> names(2048);
  // 4 writers × 50 keys, each 3 characters plus a null, make 800, so no writer's keys were lost.
  EXPECT_EQ(GetPrivateProfileStringW(u"S", nullptr, u"", names.data(), 2048, kFile), 200u * 4);
}

}  // namespace
}  // namespace vwin::profile::testing
