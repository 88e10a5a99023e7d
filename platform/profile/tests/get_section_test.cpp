// GetPrivateProfileSectionA/W and GetPrivateProfileSectionNamesA/W: the section's lines and the section
// names as double-NUL lists, cut by the platform's rule when the buffer is small.
#include <gtest/gtest.h>

#include "profile_fixture.h"
#include "winerror.h"

namespace vwin::profile::testing {
namespace {

using namespace std::string_literals;

// Rewritten before each case in the variant's encoding; kMissingFile is never written.
constexpr char16_t kFile[] = u"C:\\Data\\sections.ini";
constexpr char16_t kMissingFile[] = u"C:\\Data\\absent.ini";

// [first] comes again after [Second], but a section look-up returns only the lines of the first
// matching header. The comment and the blank line are not listed.
const std::u16string kContent =
    u"[First]\r\n"
    u"  A  =  1  \r\n"
    u"B=\"quoted\"\r\n"
    u"; comment\r\n"
    u"NoEquals\r\n"
    u"Empty=\r\n"
    u"\r\n"
    u"[Second]\r\n"
    u"[first]\r\n"
    u"Other=x\r\n";

struct SectionCase {
  const char* name;
  std::optional<std::u16string> section;  // nullopt: GetPrivateProfileSectionNames
  // size is the buffer length in characters, returned the count the call gives back, and shown the
  // leading buffer units the case checks.
  DWORD size;
  DWORD returned;
  DWORD error;  // kSentinelError: left as it was
  std::u16string shown;
  const char16_t* file = kFile;
};

// Worked counts: "lines" is 4 + 11 + 9 + 7 = 31 units, without the final NUL. With size 8, the
// lines are cut to 6 units and still end in two NULs. Size 32 holds all 31 units plus the final
// NUL, so it is not cut. The names are 6 + 7 + 6 = 19 units, and size 10 gives back 8.
const SectionCase kCases[] = {
    // Lines as "name=value" without the blanks around them; quotes stay; comments are left out.
    {"lines", u"first", 100, 31, kSentinelError, u"A=1\0B=\"quoted\"\0NoEquals\0Empty=\0\0"s},
    {"lines_cut", u"First", 8, 6, ERROR_MORE_DATA, u"A=1\0B=\0\0@"s},
    {"lines_exact_fit", u"First", 32, 31, kSentinelError, u"A=1\0B=\"quoted\"\0NoEquals\0Empty=\0\0@"s},
    {"empty_section", u"Second", 100, 0, kSentinelError, u"\0\0"s},
    {"missing_section", u"Third", 100, 0, ERROR_FILE_NOT_FOUND, u"\0\0"s},
    {"missing_file", u"First", 100, 0, ERROR_FILE_NOT_FOUND, u"\0\0"s, kMissingFile},
    {"names", std::nullopt, 100, 19, kSentinelError, u"First\0Second\0first\0\0"s},
    {"names_cut", std::nullopt, 10, 8, ERROR_MORE_DATA, u"First\0Se\0\0@"s},
    {"names_size_one", std::nullopt, 1, 0, ERROR_MORE_DATA, u"\0@"s},
    {"names_of_missing_file", std::nullopt, 100, 0, ERROR_FILE_NOT_FOUND, u"\0\0"s, kMissingFile},
};

class GetSectionTest : public ProfileTest, public ::testing::WithParamInterface<std::tuple<SectionCase, Variant>> {};

TEST_P(GetSectionTest, MatchesThePlatform) {
  const auto& [c, variant] = GetParam();
  put_file(kFile, file_bytes(variant.file, kContent));
  // The size of shown tells the helpers how many buffer units to hand back, so the test compares
  // exactly the units the case lists.
  const CallResult result = c.section ? get_section(variant.api, c.section, c.size, c.file, c.shown.size())
                                      : get_section_names(variant.api, c.size, c.file, c.shown.size());
  EXPECT_EQ(result.returned, c.returned);
  EXPECT_EQ(result.last_error, c.error);
  EXPECT_EQ(result.buffer, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, GetSectionTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(all_variants())),
                         CaseAndVariantName());

}  // namespace
}  // namespace vwin::profile::testing
