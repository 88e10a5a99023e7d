/*
 * Tests the Windows conversion calls and code page queries on a machine set up with language
 * 0x0804, whose ANSI and OEM pages the tests expect to be 936. Each table row gives the arguments,
 * the return value, the expected last error and the expected output. The last error is preset
 * before every call, so a row expecting kSentinel proves a successful call left it untouched. A
 * separate test without the fixture expects the pages 1252 and 437.
 */
#include <cstring>

#include "errhandlingapi.h"
#include "temp_machine.h"
#include "winerror.h"
#include "winnls.h"

namespace vwin {
namespace {

// Preset as the last error before each call; a call that succeeds must leave it in place.
constexpr DWORD kSentinel = 0xDEADBEEF;

struct ToWideCase {
  const char* name;
  UINT page;
  DWORD flags;
  const char* input;
  int input_size;
  int capacity;
  int expected_return;
  DWORD expected_error;
  std::u16string expected_output;
};

class CodePageApiTest : public testing::MachineTest {
 protected:
  CodePageApiTest() : MachineTest({.language = 0x0804}) {}
};

TEST_F(CodePageApiTest, MultiByteToWideChar) {
  const ToWideCase cases[] = {
      {"acp is the machine's 936", CP_ACP, 0, "\xD6\xD0x", 3, 8, 2, kSentinel, u"\u4E2Dx"},
      {"terminator counted with -1", 936, 0, "ab", -1, 8, 3, kSentinel, std::u16string(u"ab\0", 3)},
      {"size query", 936, 0, "\xD6\xD0\xCE\xC4", 4, 0, 2, kSentinel, u""},
      {"buffer too small", 936, 0, "abc", 3, 2, 0, ERROR_INSUFFICIENT_BUFFER, u""},
      {"1252 explicitly", 1252, 0, "\x80", 1, 4, 1, kSentinel, u"\u20AC"},
      {"utf-8", CP_UTF8, 0, "\xE6\x96\x87", 3, 4, 1, kSentinel, u"\u6587"},
      {"invalid utf-8 replaced", CP_UTF8, 0, "a\xFF", 2, 4, 2, kSentinel, u"a\uFFFD"},
      {"invalid utf-8 refused", CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, 4, 0, ERROR_NO_UNICODE_TRANSLATION, u""},
      {"cut lead byte refused", 936, MB_ERR_INVALID_CHARS, "a\xD6", 2, 4, 0, ERROR_NO_UNICODE_TRANSLATION, u""},
      {"empty input", 936, 0, "", 0, 4, 0, ERROR_INVALID_PARAMETER, u""},
      {"unknown code page", 12345, 0, "a", 1, 4, 0, ERROR_INVALID_PARAMETER, u""},
      {"utf-8 with other flags", CP_UTF8, MB_PRECOMPOSED, "a", 1, 4, 0, ERROR_INVALID_FLAGS, u""},
  };
  for (const auto& c : cases) {
    WCHAR buffer[8] = {};
    SetLastError(kSentinel);
    const int got =
        MultiByteToWideChar(c.page, c.flags, c.input, c.input_size, c.capacity ? buffer : nullptr, c.capacity);
    EXPECT_EQ(got, c.expected_return) << c.name;
    EXPECT_EQ(GetLastError(), c.expected_error) << c.name;
    // Output is compared only when a buffer was given and the call returned units.
    if (c.capacity && got > 0) {
      EXPECT_EQ(std::u16string(buffer, got), c.expected_output) << c.name;
    }
  }
}

struct ToBytesCase {
  const char* name;
  UINT page;
  std::u16string input;
  int input_size;
  int capacity;
  const char* default_char;
  bool want_used;
  int expected_return;
  DWORD expected_error;
  std::string expected_output;
  BOOL expected_used;
};

TEST_F(CodePageApiTest, WideCharToMultiByte) {
  const ToBytesCase cases[] = {
      {"acp is the machine's 936", CP_ACP, u"\u4E2Dx", 2, 8, nullptr, true, 3, kSentinel, "\xD6\xD0x", FALSE},
      {"terminator counted with -1", 950, u"\u4E2D", -1, 8, nullptr, false, 3, kSentinel, std::string("\xA4\xA4\0", 3),
       FALSE},
      {"size query", 936, u"\u4E2D\u6587", 2, 0, nullptr, false, 4, kSentinel, "", FALSE},
      {"buffer too small", 936, u"\u4E2D", 1, 1, nullptr, false, 0, ERROR_INSUFFICIENT_BUFFER, "", FALSE},
      {"unmappable uses ?", 1252, u"a\u4E2D", 2, 8, nullptr, true, 2, kSentinel, "a?", TRUE},
      {"unmappable uses the given default", 1252, u"a\u4E2D", 2, 8, "*", true, 2, kSentinel, "a*", TRUE},
      {"utf-8", CP_UTF8, u"\u6587", 1, 8, nullptr, false, 3, kSentinel, "\xE6\x96\x87", FALSE},
      {"utf-8 takes no default character", CP_UTF8, u"a", 1, 8, "*", false, 0, ERROR_INVALID_PARAMETER, "", FALSE},
      {"empty input", 936, u"", 0, 8, nullptr, false, 0, ERROR_INVALID_PARAMETER, "", FALSE},
  };
  for (const auto& c : cases) {
    char buffer[8] = {};
    // 2 is neither TRUE nor FALSE, so the later check shows the call actually wrote the flag.
    BOOL used = 2;
    SetLastError(kSentinel);
    const int got = WideCharToMultiByte(c.page, 0, c.input.c_str(), c.input_size, c.capacity ? buffer : nullptr,
                                        c.capacity, c.default_char, c.want_used ? &used : nullptr);
    EXPECT_EQ(got, c.expected_return) << c.name;
    EXPECT_EQ(GetLastError(), c.expected_error) << c.name;
    if (c.capacity && got > 0) {
      EXPECT_EQ(std::string(buffer, got), c.expected_output) << c.name;
    }
    // The flag is compared only when the call succeeded.
    if (c.want_used && got > 0) {
      EXPECT_EQ(used, c.expected_used) << c.name;
    }
  }
}

TEST_F(CodePageApiTest, CodePagesOfTheMachine) {
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(GetOEMCP(), 936u);
  EXPECT_TRUE(IsValidCodePage(950));
  // CP_ACP is accepted by the conversions but is not a page of its own, so IsValidCodePage refuses
  // it.
  EXPECT_FALSE(IsValidCodePage(CP_ACP));
  EXPECT_FALSE(IsValidCodePage(4242));
}

TEST(CodePageApiEnglish, AnEnglishMachineUses1252And437) {
  // A TempMachine built with no options is expected to have the English pages.
  testing::TempMachine english;
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
}

}  // namespace
}  // namespace vwin
