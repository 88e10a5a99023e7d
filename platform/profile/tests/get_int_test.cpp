// GetPrivateProfileIntA/W: sign, digits up to the first that is not one, 32-bit wrap-around, base
// prefixes, quotes and blanks, and the default for missing or empty values.
#include <gtest/gtest.h>

#include "base/base.h"
#include "errhandlingapi.h"
#include "profile_fixture.h"
#include "profileapi.h"
#include "winerror.h"

namespace vwin::profile::testing {
namespace {

// Every case reads this file, rewritten before each case in that case's encoding.
constexpr char16_t kFile[] = u"C:\\Data\\numbers.ini";

// Each key holds one shape of number; the cases pick them out by name.
const std::u16string kContent =
    u"[Int]\r\n"
    u"One=1\r\n"
    u"Negative=-1\r\n"
    u"Plus=+1\r\n"
    u"Wraps=4294967296\r\n"
    u"WrapsToOne=4294967297\r\n"
    u"NegativeWraps=-4294967297\r\n"
    u"StopsAtLetter=42A94967297\r\n"
    u"Letter=B4294967297\r\n"
    u"Hex=0x1F\r\n"
    u"UpperX=0X1F\r\n"
    u"Octal=0o17\r\n"
    u"Binary=0b101\r\n"
    u"NegativeHex=-0x10\r\n"
    u"Blanks=   12  \r\n"
    u"Quoted=\"77\"\r\n"
    u"QuotedBlanks=\" 8 \"\r\n"
    u"Empty=\r\n"
    u"Long=000000000000000000000000000012\r\n";

// expected is a UINT, so a negative result shows as its 32-bit wrap: -1 is 4294967295 and -3 is
// static_cast<UINT>(-3).
struct IntCase {
  const char* name;
  const char16_t* key;
  INT fallback;
  UINT expected;
  DWORD error;  // kSentinelError: left as it was
};

// Worked results: 4294967296 is 2^32 and wraps to 0, one more wraps to 1, and -4294967297 wraps to
// -1. 0X1F gives 0 because only the lower-case x starts hex. 0o17 is 15, 0b101 is 5 and -0x10 is
// 0xFFFFFFF0. Long gives 1, not 12, because its last digit lies past the 30 characters that are
// read. Only a missing key sets ERROR_FILE_NOT_FOUND.
const IntCase kCases[] = {
    {"one", u"One", 5, 1, kSentinelError},
    {"negative", u"Negative", 5, 4294967295u, kSentinelError},
    {"plus_sign", u"Plus", 5, 1, kSentinelError},
    {"wraps_at_32_bits", u"Wraps", 5, 0, kSentinelError},
    {"wraps_to_one", u"WrapsToOne", 5, 1, kSentinelError},
    {"negative_wraps", u"NegativeWraps", 5, 4294967295u, kSentinelError},
    {"stops_at_first_non_digit", u"StopsAtLetter", 5, 42, kSentinelError},
    {"no_digits_is_zero", u"Letter", 5, 0, kSentinelError},
    {"hexadecimal", u"Hex", 5, 31, kSentinelError},
    {"upper_case_x_is_not_a_prefix", u"UpperX", 5, 0, kSentinelError},
    {"octal", u"Octal", 5, 15, kSentinelError},
    {"binary", u"Binary", 5, 5, kSentinelError},
    {"negative_hexadecimal", u"NegativeHex", 5, 0xFFFFFFF0u, kSentinelError},
    {"blanks", u"Blanks", 5, 12, kSentinelError},
    {"quotes", u"Quoted", 5, 77, kSentinelError},
    {"blanks_inside_quotes", u"QuotedBlanks", 5, 8, kSentinelError},
    {"empty_value_gives_default", u"Empty", 5, 5, kSentinelError},
    {"read_into_30_characters", u"Long", 5, 1, kSentinelError},
    {"missing_key_gives_default", u"Missing", 5, 5, ERROR_FILE_NOT_FOUND},
    {"negative_default", u"Missing", -3, static_cast<UINT>(-3), ERROR_FILE_NOT_FOUND},
};

// Each case runs for every entry of all_variants.
class GetIntTest : public ProfileTest, public ::testing::WithParamInterface<std::tuple<IntCase, Variant>> {};

TEST_P(GetIntTest, MatchesThePlatform) {
  const auto& [c, variant] = GetParam();
  put_file(kFile, file_bytes(variant.file, kContent));
  // The sentinel shows whether the call changed the last error at all.
  SetLastError(kSentinelError);
  const UINT result = variant.api == Api::wide
                          ? GetPrivateProfileIntW(u"int", c.key, c.fallback, kFile)
                          : GetPrivateProfileIntA("int", narrow(c.key).c_str(), c.fallback, narrow(kFile).c_str());
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(GetLastError(), c.error);
}

INSTANTIATE_TEST_SUITE_P(Table, GetIntTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(all_variants())),
                         CaseAndVariantName());

TEST_F(ProfileTest, GetIntOfMissingFileGivesDefaultAndFileNotFound) {
  SetLastError(kSentinelError);
  // A file that does not exist gives the default, 9, and sets ERROR_FILE_NOT_FOUND, as a missing
  // key does.
  EXPECT_EQ(GetPrivateProfileIntW(u"Int", u"One", 9, u"C:\\Windows\\absent.ini"), 9u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace vwin::profile::testing
