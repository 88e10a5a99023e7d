// EnumFontFamiliesExA/W over the installed TrueType faces.
#include <algorithm>
#include <cstring>
#include <set>

#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

// Copies of what the callback receives, taken as the extended ENUMLOGFONTEXW and NEWTEXTMETRICEXW
// that the test expects behind the basic pointers.
struct Seen {
  ENUMLOGFONTEXW log;
  NEWTEXTMETRICEXW metrics;
  DWORD type;
};

class FontEnumTest : public GdiTest {
 protected:
  FontEnumTest() : dc_(CreateCompatibleDC(nullptr)) {}
  ~FontEnumTest() override { DeleteDC(dc_); }

  // Builds a filter from face and charset and collects every callback call. The callback returns 1
  // so the walk runs to the end, and the result 1 is expected even when nothing matches, as with
  // an unknown face.
  std::vector<Seen> enumerate(const char16_t* face, BYTE charset) const {
    LOGFONTW filter{};
    filter.lfCharSet = charset;
    // The zeroed filter supplies the terminator, so the face must be shorter than lfFaceName.
    std::char_traits<char16_t>::copy(filter.lfFaceName, face, std::char_traits<char16_t>::length(face));
    std::vector<Seen> seen;
    const int result = EnumFontFamiliesExW(
        dc_, &filter,
        [](const LOGFONTW* log, const TEXTMETRICW* tm, DWORD type, LPARAM param) {
          reinterpret_cast<std::vector<Seen>*>(param)->push_back(Seen{
              *reinterpret_cast<const ENUMLOGFONTEXW*>(log), *reinterpret_cast<const NEWTEXTMETRICEXW*>(tm), type});
          return 1;
        },
        reinterpret_cast<LPARAM>(&seen), 0);
    EXPECT_EQ(result, 1);
    return seen;
  }

  HDC dc_;
};

// Collects the distinct face names; as many names as entries means no family came twice.
std::set<std::u16string> faces_of(const std::vector<Seen>& seen) {
  std::set<std::u16string> faces;
  for (const auto& s : seen) faces.insert(s.log.elfLogFont.lfFaceName);
  return faces;
}

TEST_F(FontEnumTest, AnsiFamiliesIncludeDejaVuSansOncePerFamily) {
  // An empty face with ANSI_CHARSET asks for every family once, in that charset.
  const auto seen = enumerate(u"", ANSI_CHARSET);
  const auto faces = faces_of(seen);
  EXPECT_EQ(faces.size(), seen.size());
  ASSERT_TRUE(faces.count(u"DejaVu Sans"));
  ASSERT_TRUE(faces.count(u"DejaVu Serif"));
  ASSERT_TRUE(faces.count(u"DejaVu Sans Mono"));
  const auto sans = std::find_if(seen.begin(), seen.end(), [](const Seen& s) {
    return std::u16string(s.log.elfLogFont.lfFaceName) == u"DejaVu Sans";
  });
  EXPECT_EQ(sans->type, DWORD{TRUETYPE_FONTTYPE});
  EXPECT_EQ(sans->log.elfLogFont.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(sans->log.elfLogFont.lfWeight, FW_NORMAL);
  EXPECT_EQ(sans->log.elfLogFont.lfItalic, 0);
  // The low two bits of the pitch-and-family byte hold the pitch.
  EXPECT_EQ(sans->log.elfLogFont.lfPitchAndFamily & 0x3, VARIABLE_PITCH);
  EXPECT_EQ(std::u16string(sans->log.elfScript), u"Western");
  EXPECT_EQ(std::u16string(sans->log.elfFullName), u"DejaVu Sans");
  EXPECT_EQ(sans->metrics.ntmTm.tmHeight, sans->log.elfLogFont.lfHeight);
  EXPECT_TRUE(sans->metrics.ntmTm.tmPitchAndFamily & TMPF_TRUETYPE);
  EXPECT_EQ(sans->metrics.ntmTm.ntmSizeEM, 2048u);
  EXPECT_EQ(sans->metrics.ntmTm.ntmFlags, DWORD{NTM_REGULAR});
  // Bit 0 of the first code-page word marks Latin 1 support.
  EXPECT_TRUE(sans->metrics.ntmFontSig.fsCsb[0] & 1);
  for (const auto& s : seen) EXPECT_EQ(s.log.elfLogFont.lfCharSet, ANSI_CHARSET);
}

TEST_F(FontEnumTest, DefaultCharsetListsEveryCharsetOfEachFamily) {
  // DEFAULT_CHARSET reports each family once per charset it covers, giving more entries than the
  // ANSI-only walk. These include Cyrillic and Greek for DejaVu Sans and a GB2312 face elsewhere.
  const auto all = enumerate(u"", DEFAULT_CHARSET);
  const auto ansi = enumerate(u"", ANSI_CHARSET);
  EXPECT_GT(all.size(), ansi.size());
  std::set<BYTE> sans_charsets;
  bool chinese = false;
  for (const auto& s : all) {
    if (std::u16string(s.log.elfLogFont.lfFaceName) == u"DejaVu Sans") sans_charsets.insert(s.log.elfLogFont.lfCharSet);
    chinese = chinese || s.log.elfLogFont.lfCharSet == GB2312_CHARSET;
  }
  EXPECT_TRUE(sans_charsets.count(ANSI_CHARSET));
  EXPECT_TRUE(sans_charsets.count(RUSSIAN_CHARSET));
  EXPECT_TRUE(sans_charsets.count(GREEK_CHARSET));
  EXPECT_TRUE(chinese);
}

TEST_F(FontEnumTest, AFaceNameListsEveryStyleOfThatFamily) {
  // The face name is matched without regard to case and brings every style, each under the
  // family's own spelling.
  const auto seen = enumerate(u"dejavu sans", ANSI_CHARSET);
  std::set<std::u16string> styles;
  for (const auto& s : seen) {
    EXPECT_EQ(std::u16string(s.log.elfLogFont.lfFaceName), u"DejaVu Sans");
    styles.insert(s.log.elfStyle);
  }
  EXPECT_TRUE(styles.count(u"Book"));
  EXPECT_TRUE(styles.count(u"Bold"));
  const auto bold =
      std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.log.elfLogFont.lfWeight == FW_BOLD; });
  ASSERT_NE(bold, seen.end());
  EXPECT_EQ(bold->metrics.ntmTm.ntmFlags & NTM_BOLD, DWORD{NTM_BOLD});
  EXPECT_TRUE(enumerate(u"No Such Face", DEFAULT_CHARSET).empty());
}

TEST_F(FontEnumTest, TheCallbackStopsTheEnumeration) {
  LOGFONTW filter{};
  filter.lfCharSet = DEFAULT_CHARSET;
  int calls = 0;
  const int result = EnumFontFamiliesExW(
      dc_, &filter,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM param) {
        // Returns 7 to go on and 0 on the second call. The enumeration stops there and returns
        // that 0, and when it is never stopped it returns the callback's last value, 7.
        return ++*reinterpret_cast<int*>(param) == 2 ? 0 : 7;
      },
      reinterpret_cast<LPARAM>(&calls), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(EnumFontFamiliesExW(
                dc_, &filter, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 7; }, 0, 0),
            7);
}

TEST_F(FontEnumTest, AnsiVariantGivesAnsiStructures) {
  LOGFONTA filter{};
  filter.lfCharSet = ANSI_CHARSET;
  std::strcpy(filter.lfFaceName, "DejaVu Serif");
  std::vector<std::string> names;
  EnumFontFamiliesExA(
      dc_, &filter,
      [](const LOGFONTA* log, const TEXTMETRICA* tm, DWORD, LPARAM param) {
        // elfStyle is a byte array in ENUMLOGFONTEXA, so it is cast to char to build "face/style".
        const auto* ex = reinterpret_cast<const ENUMLOGFONTEXA*>(log);
        auto* out = reinterpret_cast<std::vector<std::string>*>(param);
        out->push_back(std::string(log->lfFaceName) + "/" + reinterpret_cast<const char*>(ex->elfStyle));
        // Stops the walk when the metric and logical heights differ, so Book and Bold are found
        // only if every entry before them agrees.
        return tm->tmHeight == log->lfHeight ? 1 : 0;
      },
      reinterpret_cast<LPARAM>(&names), 0);
  EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Serif/Book"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Serif/Bold"), names.end());
}

TEST_F(FontEnumTest, ArgumentsAreChecked) {
  LOGFONTW filter{};
  SetLastError(kSentinel);
  // A null callback fails with ERROR_INVALID_PARAMETER and a bogus DC with ERROR_INVALID_HANDLE,
  // and both return 0.
  EXPECT_EQ(EnumFontFamiliesExW(dc_, &filter, nullptr, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(kSentinel);
  EXPECT_EQ(EnumFontFamiliesExW(
                reinterpret_cast<HDC>(0x4444), &filter,
                [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 1; }, 0, 0),
            0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace vwin::gdi::testing
