/*
 * Tests the code page converters in base/codepage and the UTF-16 helpers in base/wstr directly,
 * below the Windows API layer. Round-trip cases pair bytes with the text they must decode to and
 * encode back from without using a default character. Other cases check four things: text a page
 * cannot hold becomes '?', bad input is replaced rather than stopping the conversion, the active
 * page with no machine is 1252, and UTF-8 decoding refuses each form UTF-8 forbids. The
 * case-insensitive comparison and the truncating copy are covered too.
 */
#include "base/codepage.h"

#include <gtest/gtest.h>

#include "base/wstr.h"

namespace vwin {
namespace {

struct CodePageCase {
  UINT code_page;
  std::string bytes;
  std::u16string text;
};

TEST(CodePage, RoundTripsInEachSupportedPage) {
  const CodePageCase cases[] = {
      {1252, "Caf\xE9 \x80 \x93quoted\x94", u"Caf\u00E9 \u20AC \u201Cquoted\u201D"},
      {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {936, "\xD6\xD0\xCE\xC4 abc", u"\u4E2D\u6587 abc"},
      {950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
      {65001, "\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u4E2D\U0001F600"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ansi_to_wide(c.bytes, c.code_page), c.text) << c.code_page;
    // Starting at true makes the later check prove that wide_to_ansi clears the flag, not merely
    // that it never set it.
    bool used_default = true;
    EXPECT_EQ(wide_to_ansi(c.text, c.code_page, &used_default), c.bytes) << c.code_page;
    EXPECT_FALSE(used_default) << c.code_page;
  }
}

TEST(CodePage, UnmappableTextBecomesTheDefaultCharacter) {
  // Each text has one character its page cannot hold between two ASCII letters, so only that
  // character turns into '?'.
  const std::pair<UINT, std::u16string> cases[] = {{1252, u"a\u4E2Db"}, {936, u"a\u20A9b"}, {950, u"a\u0E01b"}};
  for (const auto& [page, text] : cases) {
    bool used_default = false;
    EXPECT_EQ(wide_to_ansi(text, page, &used_default), "a?b") << page;
    EXPECT_TRUE(used_default) << page;
  }
}

TEST(CodePage, InvalidBytesDoNotStopTheConversion) {
  // Double-byte pages replace bad bytes with '?', while UTF-8 below uses U+FFFD.
  EXPECT_EQ(ansi_to_wide("a\xD6", 936), u"a?");  // lead byte cut off at the end
  EXPECT_EQ(ansi_to_wide("\xFF"
                         "abc",
                         936),
            u"?abc");                                       // not a lead byte
  EXPECT_EQ(ansi_to_wide("a\xC3(b", 65001), u"a\uFFFD(b");  // broken UTF-8 sequence
}

TEST(CodePage, WithoutAMachineTheActivePageIs1252) {
  // No page is given and no machine is set up, so the default page applies and 0xE9 must read as
  // the 1252 character.
  EXPECT_EQ(ansi_to_wide("\xE9"), u"\u00E9");
  EXPECT_TRUE(code_page_supported(936));
  EXPECT_FALSE(code_page_supported(12345));
}

TEST(WideStrings, CompareWithoutCase) {
  EXPECT_TRUE(iequals(u"SOFTWARE\\Veltran", u"software\\VELTRAN"));
  EXPECT_TRUE(iequals(u"\u00E9t\u00E9", u"\u00C9T\u00C9"));
  EXPECT_FALSE(iequals(u"abc", u"abcd"));
  EXPECT_LT(icompare(u"apple", u"Banana"), 0);
  EXPECT_EQ(to_utf16(to_utf8(u"\u4E2D\U0001F600x")), u"\u4E2D\U0001F600x");
  WCHAR buffer[4];
  // Capacity 4 leaves room for three units and the terminator, so "abcdef" is cut to "abc" and 3
  // is returned.
  EXPECT_EQ(copy_truncated(u"abcdef", buffer, 4), 3u);
  EXPECT_EQ(std::u16string(buffer), u"abc");
}

// Everything UTF-8 forbids becomes U+FFFD, one per byte; what it allows decodes exactly. Either way the
// text encodes back to bytes that decode to the same text.
TEST(WideStrings, Utf8DecodingRejectsWhatUtf8Forbids) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u00E9\u4E2D\U0001F600"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"lead byte F5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lead byte F7", "\xF7\xBF\xBF\xBFk", u"\uFFFD\uFFFD\uFFFD\uFFFDk"},
      {"above U+10FFFF with F4", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong slash C0 AF", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"stray continuation", "a\x80!", u"a\uFFFD!"},
      {"cut sequence", "a\xE4\xB8", u"a\uFFFD\uFFFD"},
      {"lead bytes F8 to FF", "\xF8\xFF", u"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_utf16(c.bytes), c.text);
    // Decoding, encoding and decoding again must give the same text, which holds because each
    // U+FFFD encodes to bytes that decode back to U+FFFD.
    EXPECT_EQ(to_utf16(to_utf8(to_utf16(c.bytes))), c.text);
  }
}

}  // namespace
}  // namespace vwin
