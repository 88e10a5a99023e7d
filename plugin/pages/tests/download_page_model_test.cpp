// The Download page's rules apart from its dialog: the settings records moved when a row goes, the record a
// new row gets, the preview file's name, and Browse's file types by language file.
#include "pages/download_page_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives row i the record {i % 4, i * 10, -i}, so rows are told apart by their second value. Slots
// from `rows` on keep LogoSettings{}.
LogoSettingsList Numbered(std::size_t rows) {
  LogoSettingsList logos{};
  for (std::size_t i = 0; i < rows; ++i)
    logos[i] = {static_cast<int>(i % 4), static_cast<int>(i) * 10, -static_cast<int>(i)};
  return logos;
}

TEST(DownloadPageModelTest, DeletingARowMovesTheRecordsBehindItForwardAndZeroesTheOldLast) {
  const struct {
    const char* name;
    std::size_t removed, rows;
    std::vector<std::size_t> from;  // the row each remaining record came from
  } cases[] = {
      {"first of three", 0, 3, {1, 2}},
      {"middle of three", 1, 3, {0, 2}},
      {"last of three", 2, 3, {0, 1}},
      {"only row", 0, 1, {}},
      {"last of nine", 8, 9, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"first of nine", 0, 9, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LogoSettingsList before = Numbered(c.rows);
    LogoSettingsList after = before;
    RemoveLogoSettings(after, c.removed, c.rows);
    // `from[i]` names the original row whose record must now be in slot i. Every slot after the
    // last remaining row must be zeroed, up to the end of the fixed-size list.
    for (std::size_t i = 0; i < c.from.size(); ++i) EXPECT_EQ(after[i], before[c.from[i]]) << i;
    for (std::size_t i = c.from.size(); i < after.size(); ++i) EXPECT_EQ(after[i], LogoSettings{}) << i;
  }
  LogoSettingsList untouched = Numbered(3);
  // Index 3 of 3 rows does not exist, so the list must come back unchanged.
  RemoveLogoSettings(untouched, 3, 3);
  EXPECT_EQ(untouched, Numbered(3)) << "no such row";
}

TEST(DownloadPageModelTest, ANewRowGetsDitherM3InTransformationAndNoneOtherwise) {
  EXPECT_EQ(NewLogoSettings(kLogoTransformation), (LogoSettings{kHalftoneDitherM3, 0, 0}));
  EXPECT_EQ(NewLogoSettings(kLogoGray), LogoSettings{});
  EXPECT_EQ(NewLogoSettings(kLogoOriginal), LogoSettings{});
}

TEST(DownloadPageModelTest, ThePreviewFileLiesBesideThePictureWithItsLastFourCharactersReplaced) {
  EXPECT_EQ(PreviewPathOf(u"C:\\pics\\logo.bmp"), u"C:\\pics\\logoTemp.bmp");
  // Exactly four characters are replaced whatever they are: "logo_bmp" loses "_bmp" and still gets
  // "Temp.bmp". An empty path stays empty.
  EXPECT_EQ(PreviewPathOf(u"C:\\pics\\logo_bmp"), u"C:\\pics\\logoTemp.bmp");
  EXPECT_EQ(PreviewPathOf(u""), u"");
}

// The filter list: description and pattern pairs, each ending in a zero, then a second zero.
std::vector<std::u16string> Parts(const std::u16string& filter) {
  std::vector<std::u16string> parts;
  // The loop stops at the first empty part, which is the second zero at the end. For example,
  // u"A\0B\0\0" gives {"A", "B"}.
  for (std::size_t start = 0; start < filter.size() && filter[start] != u'\0';) {
    const std::size_t end = filter.find(u'\0', start);
    parts.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

TEST(DownloadPageModelTest, BrowseOffersTheFileTypesOfTheLanguage) {
  using Parts_ = std::vector<std::u16string>;
  const struct {
    const char16_t* file;
    Parts_ parts;
  } cases[] = {
      {u"ENG_Wvx3364.res",
       {u"*.JK(Firmware)", u"*.JK", u"*.DAT(Data)", u"*.DAT", u"*.FNT(Font)", u"*.FNT", u"*.ZK(Font)", u"*.ZK",
        u"*.EEP(EEPROM)", u"*.EEP"}},
      {u"CHN_Wvx3364.res",
       {u"*.JK(监控程序文件)", u"*.JK", u"*.DAT(监控程序文件)", u"*.DAT", u"*.FNT(字库文件)", u"*.FNT",
        u"*.ZK(字库文件)", u"*.ZK", u"*.EEP(EEPROM文件)", u"*.EEP"}},
      {u"CHF_Wvx3364.res",
       {u"*.JK(監控程式文件)", u"*.JK", u"*.DAT(監控程式文件)", u"*.DAT", u"*.FNT(字庫文件)", u"*.FNT",
        u"*.ZK(字庫文件)", u"*.ZK", u"*.EEP(EEPROM文件)", u"*.EEP"}},
      {u"PT_Wvx3364.res",
       {u"*.JK(Firmware)", u"*.JK", u"*.DAT(Dado)", u"*.DAT", u"*.FNT(Fonte)", u"*.FNT", u"*.ZK(Fonte)", u"*.ZK",
        u"*.EEP(EEPROM)", u"*.EEP"}},
  };
  for (const auto& c : cases) {
    const std::u16string filter = FirmwareFilter(c.file);
    EXPECT_EQ(Parts(filter), c.parts);
    // Without this check, substr on a filter shorter than two units would start at an invalid
    // position.
    ASSERT_GE(filter.size(), 2u);
    EXPECT_EQ(filter.substr(filter.size() - 2), std::u16string(2, u'\0'));
  }
  // Matching is case-sensitive, so the lowercase name is treated as unknown and gets the same list
  // as the PT file, cases[3].
  EXPECT_EQ(Parts(FirmwareFilter(u"eng_wvx3364.res")), cases[3].parts) << "any other name";
}

}  // namespace
