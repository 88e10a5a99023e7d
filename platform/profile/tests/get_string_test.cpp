// GetPrivateProfileStringA/W: names, blanks, quotes, defaults, duplicates, lists and small buffers,
// each case made through the A and the W function on an ANSI and on a UTF-16 file.
#include <gtest/gtest.h>

#include "profile_fixture.h"
#include "winerror.h"

namespace vwin::profile::testing {
namespace {

using namespace std::string_literals;

constexpr char16_t kFile[] = u"C:\\Data\\conf.ini";
constexpr char16_t kMissingFile[] = u"C:\\Data\\missing.ini";

const std::u16string kContent =
    u"; leading comment\r\n"
    u"[Main]\r\n"
    u"Plain=value\r\n"
    u"  Spaced  =   padded value   \r\n"
    u"Tabbed\t=\ttab value\t\r\n"
    u"DQuoted=\"quoted\"\r\n"
    u"SQuoted='single'\r\n"
    u"Mixed=\"mixed'\r\n"
    u"Inner=\"a \"b\" c\"\r\n"
    u"OneQuote=\"\r\n"
    u"SpacedQuotes=  \" in \"  \r\n"
    u"Empty=\r\n"
    u"EmptyQuotes=\"\"\r\n"
    u"NoEquals\r\n"
    u"Dup=first\r\n"
    u"dup=second\r\n"
    u"Equals=a=b\r\n"
    u";Commented=yes\r\n"
    u"   ;Indented=yes\r\n"
    u"\r\n"
    u"[main]\r\n"
    u"Plain=from the second section\r\n"
    u"OnlyInSecond=x\r\n"
    u"[ Other ]\r\n"
    u"Key=other\r\n"
    u"[Blank]\r\n";

const std::u16string kMainKeys =
    u"Plain\0Spaced\0Tabbed\0DQuoted\0SQuoted\0Mixed\0Inner\0OneQuote\0SpacedQuotes\0Empty\0EmptyQuotes\0Dup\0dup\0"
    u"Equals\0\0"s;

struct ReadCase {
  const char* name;
  StringCall call;
  DWORD returned;
  DWORD error;           // kSentinelError: left as it was
  std::u16string shown;  // the buffer's first units, terminators included
  const char16_t* file = kFile;
};

const ReadCase kCases[] = {
    // Names match without case and without the blanks around them.
    {"exact_names", {u"Main", u"Plain", u"def"}, 5, kSentinelError, u"value\0"s},
    {"names_without_case", {u"MAIN", u"pLAIN", u"def"}, 5, kSentinelError, u"value\0"s},
    {"names_given_with_blanks", {u" Main\t", u"  Spaced ", u"def"}, 12, kSentinelError, u"padded value\0"s},
    {"section_header_with_blanks", {u"Other", u"Key", u"def"}, 5, kSentinelError, u"other\0"s},
    // Blanks around values go; quotes go in matching pairs only.
    {"spaces_around_value", {u"Main", u"Spaced", u"def"}, 12, kSentinelError, u"padded value\0"s},
    {"tabs_around_value", {u"Main", u"Tabbed", u"def"}, 9, kSentinelError, u"tab value\0"s},
    {"double_quotes", {u"Main", u"DQuoted", u"def"}, 6, kSentinelError, u"quoted\0"s},
    {"single_quotes", {u"Main", u"SQuoted", u"def"}, 6, kSentinelError, u"single\0"s},
    {"unmatched_quotes_stay", {u"Main", u"Mixed", u"def"}, 7, kSentinelError, u"\"mixed'\0"s},
    {"only_outer_quotes_go", {u"Main", u"Inner", u"def"}, 7, kSentinelError, u"a \"b\" c\0"s},
    {"lone_quote_stays", {u"Main", u"OneQuote", u"def"}, 1, kSentinelError, u"\"\0"s},
    {"blanks_inside_quotes_stay", {u"Main", u"SpacedQuotes", u"def"}, 4, kSentinelError, u" in \0"s},
    {"value_with_equals", {u"Main", u"Equals", u"def"}, 3, kSentinelError, u"a=b\0"s},
    // An empty value is a value, not a missing key.
    {"empty_value", {u"Main", u"Empty", u"def"}, 0, kSentinelError, u"\0"s},
    {"empty_quotes", {u"Main", u"EmptyQuotes", u"def"}, 0, kSentinelError, u"\0"s},
    // The first of duplicate keys and sections is found.
    {"first_duplicate_key", {u"Main", u"DUP", u"def"}, 5, kSentinelError, u"first\0"s},
    {"first_duplicate_section", {u"MAIN", u"Plain", u"def"}, 5, kSentinelError, u"value\0"s},
    {"key_only_in_second_duplicate", {u"Main", u"OnlyInSecond", u"def"}, 3, ERROR_FILE_NOT_FOUND, u"def\0"s},
    // Missing file, section or key: the default without trailing blanks.
    {"missing_key", {u"Main", u"Nothing", u"def"}, 3, ERROR_FILE_NOT_FOUND, u"def\0"s},
    {"missing_section", {u"Nowhere", u"Plain", u"def"}, 3, ERROR_FILE_NOT_FOUND, u"def\0"s},
    {"missing_file", {u"Main", u"Plain", u"def"}, 3, ERROR_FILE_NOT_FOUND, u"def\0"s, kMissingFile},
    {"line_without_equals", {u"Main", u"NoEquals", u"def"}, 3, ERROR_FILE_NOT_FOUND, u"def\0"s},
    {"commented_key", {u"Main", u"Commented", u"def"}, 3, ERROR_FILE_NOT_FOUND, u"def\0"s},
    {"indented_comment", {u"Main", u"Indented", u"def"}, 3, ERROR_FILE_NOT_FOUND, u"def\0"s},
    {"default_trailing_blanks", {u"Main", u"Nothing", u" d e \t "}, 4, ERROR_FILE_NOT_FOUND, u" d e\0"s},
    {"null_default", {u"Main", u"Nothing", std::nullopt}, 0, ERROR_FILE_NOT_FOUND, u"\0"s},
    // Values cut to size - 1; nothing written with size 0.
    {"value_cut", {u"Main", u"Plain", u"def", 3}, 2, ERROR_MORE_DATA, u"va\0@"s},
    {"value_exact_fit", {u"Main", u"Plain", u"def", 6}, 5, kSentinelError, u"value\0@"s},
    {"value_size_one", {u"Main", u"Plain", u"def", 1}, 0, ERROR_MORE_DATA, u"\0@"s},
    {"value_size_zero", {u"Main", u"Plain", u"def", 0}, 0, ERROR_MORE_DATA, u"@@"s},
    {"default_cut", {u"Main", u"Nothing", u"default", 4}, 3, ERROR_FILE_NOT_FOUND, u"def\0@"s},
    // A null section lists the sections, a null key the section's keys (not lines without "=").
    {"section_names", {std::nullopt, u"Plain", u"def"}, 22, kSentinelError, u"Main\0main\0Other\0Blank\0\0"s},
    {"key_names", {u"main", std::nullopt, u"def"}, 103, kSentinelError, kMainKeys},
    {"section_names_cut", {std::nullopt, u"Plain", u"def", 8}, 6, ERROR_MORE_DATA, u"Main\0m\0\0@"s},
    {"section_names_cut_at_name_end", {std::nullopt, u"Plain", u"def", 7}, 5, ERROR_MORE_DATA, u"Main\0\0\0@"s},
    // A list that fills the buffer exactly counts as cut: size - 2 comes back.
    {"section_names_exact_fit",
     {std::nullopt, u"Plain", u"def", 23},
     21,
     ERROR_MORE_DATA,
     u"Main\0main\0Other\0Blank\0\0@"s},
    {"section_names_one_to_spare",
     {std::nullopt, u"Plain", u"def", 24},
     22,
     kSentinelError,
     u"Main\0main\0Other\0Blank\0\0@"s},
    {"key_names_exact_fit", {u"Other", std::nullopt, u"def", 5}, 3, ERROR_MORE_DATA, u"Key\0\0@"s},
    {"key_names_one_to_spare", {u"Other", std::nullopt, u"def", 6}, 4, kSentinelError, u"Key\0\0@"s},
    {"section_names_size_two", {std::nullopt, u"Plain", u"def", 2}, 0, ERROR_MORE_DATA, u"\0\0@"s},
    {"key_names_cut", {u"Other", std::nullopt, u"def", 3}, 1, ERROR_MORE_DATA, u"K\0\0@"s},
    {"key_names_of_missing_section", {u"Nowhere", std::nullopt, u"def"}, 3, ERROR_FILE_NOT_FOUND, u"def\0"s},
    {"key_names_of_empty_section", {u"Blank", std::nullopt, u"def"}, 3, kSentinelError, u"def\0"s},
    {"section_names_of_missing_file",
     {std::nullopt, u"Plain", u"def"},
     0,
     ERROR_FILE_NOT_FOUND,
     u"\0\0"s,
     kMissingFile},
};

class GetStringTest : public ProfileTest, public ::testing::WithParamInterface<std::tuple<ReadCase, Variant>> {};

TEST_P(GetStringTest, MatchesThePlatform) {
  const auto& [c, variant] = GetParam();
  put_file(kFile, file_bytes(variant.file, kContent));
  const CallResult result = get_string(variant.api, c.call, c.file, c.shown.size());
  EXPECT_EQ(result.returned, c.returned);
  EXPECT_EQ(result.last_error, c.error);
  EXPECT_EQ(result.buffer, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, GetStringTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(all_variants())),
                         CaseAndVariantName());

}  // namespace
}  // namespace vwin::profile::testing
