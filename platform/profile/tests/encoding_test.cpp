// Files in the machine's code page (1252, 936, 950) and UTF-16 files, read and written through the A and
// W functions: each side converts through the code page.
#include <gtest/gtest.h>

#include "errhandlingapi.h"
#include "profile_fixture.h"
#include "profileapi.h"

namespace vwin::profile::testing {
namespace {

// The same path as UTF-16 text for the W functions and as bytes for the A functions.
constexpr char16_t kFile[] = u"C:\\Data\\lang.ini";
constexpr char kFileA[] = "C:\\Data\\lang.ini";

class SimplifiedChineseMachine : public ProfileTest {
 protected:
  // Language 0x0804: the tests below expect this machine to use code page 936.
  SimplifiedChineseMachine() : ProfileTest(vwin::testing::MachineSpec{.language = 0x0804}) {}
};

class TraditionalChineseMachine : public ProfileTest {
 protected:
  // Language 0x0404: the test below expects code page 950.
  TraditionalChineseMachine() : ProfileTest(vwin::testing::MachineSpec{.language = 0x0404}) {}
};

using EnglishMachine = ProfileTest;

// [文本] 键=中文值 in code page 936.
constexpr char kGbkFile[] = "[\xCE\xC4\xB1\xBE]\r\n\xBC\xFC=\xD6\xD0\xCE\xC4\xD6\xB5\r\n";

TEST_F(SimplifiedChineseMachine, WideLookupDecodesAnsiFile) {
  put_file(kFile, kGbkFile);
  WCHAR buffer[16];
  // The W function counts UTF-16 units: 中文值 is 3.
  EXPECT_EQ(GetPrivateProfileStringW(u"文本", u"键", u"", buffer, 16, kFile), 3u);
  EXPECT_EQ(std::u16string(buffer), u"中文值");
}

TEST_F(SimplifiedChineseMachine, AnsiLookupReturnsCodePageBytes) {
  put_file(kFile, kGbkFile);
  char buffer[16];
  // The A function counts code-page bytes: the same three characters take 2 bytes each, 6 in all.
  EXPECT_EQ(GetPrivateProfileStringA("\xCE\xC4\xB1\xBE", "\xBC\xFC", "", buffer, 16, kFileA), 6u);
  EXPECT_EQ(std::string(buffer), "\xD6\xD0\xCE\xC4\xD6\xB5");
}

TEST_F(SimplifiedChineseMachine, AnsiLookupConvertsUtf16File) {
  put_file(kFile, utf16_bytes(u"[文本]\r\n键=中文值\r\n"));
  char buffer[16];
  // A UTF-16 file read through the A function comes back converted to code page 936, giving the
  // same 6 bytes as the ANSI file.
  EXPECT_EQ(GetPrivateProfileStringA("\xCE\xC4\xB1\xBE", "\xBC\xFC", "", buffer, 16, kFileA), 6u);
  EXPECT_EQ(std::string(buffer), "\xD6\xD0\xCE\xC4\xD6\xB5");
}

TEST_F(SimplifiedChineseMachine, WideWriteToAnsiFileUsesCodePage) {
  put_file(kFile, "[S]\r\nA=1\r\n");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"键", u"中文值", kFile));
  // The file stays ANSI: the new line is added at the end of section S in code-page-936 bytes, not
  // UTF-16.
  EXPECT_EQ(read_file(kFile), "[S]\r\nA=1\r\n\xBC\xFC=\xD6\xD0\xCE\xC4\xD6\xB5\r\n");
}

TEST_F(TraditionalChineseMachine, WideLookupDecodesBig5File) {
  put_file(kFile, "[\xC1\x63\xC5\xE9]\r\nK=\xA4\xA4\xA4\xE5\r\n");  // [繁體] K=中文
  WCHAR buffer[16];
  EXPECT_EQ(GetPrivateProfileStringW(u"繁體", u"K", u"", buffer, 16, kFile), 2u);
  EXPECT_EQ(std::u16string(buffer), u"中文");
}

TEST_F(EnglishMachine, WideLookupDecodesCp1252File) {
  // In code page 1252, \xE9 is é and \x80 is €; with the blank that makes 6 units.
  put_file(kFile, "[S]\r\nK=caf\xE9 \x80\r\n");
  WCHAR buffer[16];
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"K", u"", buffer, 16, kFile), 6u);
  EXPECT_EQ(std::u16string(buffer), u"café €");
}

TEST_F(EnglishMachine, AnsiLookupOfUtf16FileReplacesWhatCp1252Lacks) {
  put_file(kFile, utf16_bytes(u"[S]\r\nK=中文é\r\n"));
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileStringA("S", "K", "", buffer, 16, kFileA), 3u);
  // 中 and 文 have no code-page-1252 byte and each becomes '?'; é keeps its byte \xE9, giving 3
  // bytes.
  EXPECT_EQ(std::string(buffer), "??\xE9");
}

TEST_F(EnglishMachine, WideWriteToAnsiFileReplacesWhatCp1252Lacks) {
  put_file(kFile, "[S]\r\n");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"中é", kFile));
  // The same rule holds when writing: 中 is stored as '?'.
  EXPECT_EQ(read_file(kFile), "[S]\r\nK=?\xE9\r\n");
}

TEST_F(EnglishMachine, WideWriteToUtf16FileKeepsEveryCharacter) {
  put_file(kFile, utf16_bytes(u"[S]\r\nK=1\r\n"));
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"中文", kFile));
  ASSERT_TRUE(WritePrivateProfileStringW(u"繁體", u"鍵", u"值", kFile));
  // The file stays UTF-16: the existing K is replaced in place and the new section is added at the
  // end with every character kept.
  EXPECT_EQ(read_file(kFile), utf16_bytes(u"[S]\r\nK=中文\r\n[繁體]\r\n鍵=值\r\n"));
}

TEST_F(EnglishMachine, AnsiWriteToUtf16FileConvertsFromCodePage) {
  put_file(kFile, utf16_bytes(u"[S]\r\n"));
  ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "caf\xE9", kFileA));
  // The A function's bytes are converted from code page 1252, so \xE9 lands in the UTF-16 file as
  // é.
  EXPECT_EQ(read_file(kFile), utf16_bytes(u"[S]\r\nK=café\r\n"));
}

TEST_F(EnglishMachine, SectionAndKeyNamesMatchWithoutCaseBeyondAscii) {
  put_file(kFile, utf16_bytes(u"[ÉTÉ]\r\nCLÉ=oui\r\n"));
  WCHAR buffer[16];
  // É and é count as equal, so names match without case for letters outside ASCII too.
  EXPECT_EQ(GetPrivateProfileStringW(u"été", u"clé", u"", buffer, 16, kFile), 3u);
  EXPECT_EQ(std::u16string(buffer), u"oui");
}

}  // namespace
}  // namespace vwin::profile::testing
