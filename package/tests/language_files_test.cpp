// The plug-in's four language files: their encoding, their sections and keys against the index, their
// version record, the room their texts need, and every text read back through the private-profile reader.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver_folder.h"
#include "driver_machine.h"
#include "language_index.h"
#include "profileapi.h"

namespace package::testing {
namespace {

constexpr std::string_view kEnglishFile = "ENG_Wvx3364.res";
constexpr std::string_view kLanguageFiles[] = {"ENG_Wvx3364.res", "CHN_Wvx3364.res", "CHF_Wvx3364.res",
                                               "PT_Wvx3364.res"};
constexpr std::string_view kTranslationFiles[] = {"CHN_Wvx3364.res", "CHF_Wvx3364.res", "PT_Wvx3364.res"};

// The suffix is the part before the first '_': "CHN_Wvx3364.res" gives "CHN".
std::string file_test_name(const ::testing::TestParamInfo<std::string_view>& param) {
  return std::string(param.param.substr(0, param.param.find('_')));
}

// Section names, each with its key names, in file order.
using Layout = std::vector<std::pair<std::u16string, std::vector<std::u16string>>>;

Layout layout_of(const IniText& ini) {
  Layout layout;
  for (const IniSection& section : ini.sections) {
    std::vector<std::u16string> keys;
    for (const IniEntry& entry : section.entries) keys.push_back(entry.key);
    layout.emplace_back(section.name, std::move(keys));
  }
  return layout;
}

// Keys with capacity 0 are still part of the layout even though the text checks skip them.
Layout index_layout() {
  Layout layout;
  for (const IndexedSection& section : language_file_index()) {
    std::vector<std::u16string> keys;
    for (const IndexedKey& key : section.keys) keys.emplace_back(key.name);
    layout.emplace_back(section.name, std::move(keys));
  }
  return layout;
}

std::vector<std::u16string> section_names(const Layout& layout) {
  std::vector<std::u16string> names;
  for (const auto& [name, keys] : layout) names.push_back(name);
  return names;
}

// Same sections in the same order, then the keys section by section, so a failure names the section.
void expect_same_layout(const Layout& actual, const Layout& expected) {
  // ASSERT stops the test on a different section list, because the key comparison below pairs
  // sections by position and would mismatch them.
  ASSERT_EQ(section_names(actual), section_names(expected));
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_EQ(actual[i].second, expected[i].second) << "section " << ::testing::PrintToString(actual[i].first);
}

bool is_unsigned_number(std::u16string_view text) {
  // Empty text fails, and only decimal digits pass, so a sign or a blank fails.
  return !text.empty() && text.find_first_not_of(u"0123456789") == std::u16string_view::npos;
}

unsigned number_of(std::u16string_view digits) {
  unsigned number = 0;
  // Accumulates decimal digits: "105" goes 1, 10, 105. Empty gives 0.
  for (char16_t digit : digits) number = number * 10 + (digit - u'0');
  return number;
}

class EveryLanguageFileTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EveryLanguageFileTest, IsUtf16LittleEndianWithByteOrderMarkAndCrlf) {
  EXPECT_EQ(utf16_text_problem(read_bytes(driver_file(GetParam()))), "");
}

TEST_P(EveryLanguageFileTest, HasAnUnsignedVersionNumber) {
  // The version must sit under [FILEVER] as INIVERSION.
  const auto version = find_value(read_utf16_ini(GetParam()), u"FILEVER", u"INIVERSION");
  ASSERT_TRUE(version.has_value());
  EXPECT_TRUE(is_unsigned_number(*version)) << "INIVERSION=" << ::testing::PrintToString(*version);
}

TEST_P(EveryLanguageFileTest, EveryTextIsNotEmptyAndFitsItsBuffer) {
  const IniText ini = read_utf16_ini(GetParam());
  for (const IndexedSection& section : language_file_index()) {
    for (const IndexedKey& key : section.keys) {
      // Keys with capacity 0 have no buffer size to check against, so they are skipped here and in
      // the read-back test.
      if (key.capacity == 0) continue;
      const auto text = find_value(ini, section.name, key.name);
      ASSERT_TRUE(text.has_value()) << ::testing::PrintToString(key.name);
      EXPECT_FALSE(text->empty()) << ::testing::PrintToString(key.name);
      // The comparison is strict because the buffer also holds the terminating NUL: a capacity of
      // 64 allows at most 63 characters.
      EXPECT_LT(text->size(), static_cast<std::size_t>(key.capacity)) << ::testing::PrintToString(*text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Package, EveryLanguageFileTest, ::testing::ValuesIn(kLanguageFiles), file_test_name);

// Only the English file is compared with the index. Translations are compared with the English
// file, so one layout error is reported against a single source.
TEST(EnglishLanguageFile, HasExactlyTheSectionsAndKeysOfTheIndex) {
  const IniText english = read_utf16_ini(kEnglishFile);
  EXPECT_TRUE(english.stray_lines.empty());
  expect_same_layout(layout_of(english), index_layout());
}

class TranslationTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(TranslationTest, HasExactlyTheSectionsAndKeysOfTheEnglishFile) {
  const IniText translation = read_utf16_ini(GetParam());
  EXPECT_TRUE(translation.stray_lines.empty());
  // Section and key order count too, not just the sets.
  expect_same_layout(layout_of(translation), layout_of(read_utf16_ini(kEnglishFile)));
}

// Texts that every translation words differently from English: page titles, captions, labels, list
// entries, tooltips and messages of each page.
constexpr std::pair<std::u16string_view, std::u16string_view> kTranslatedTexts[] = {
    {u"LAYOUT", u"RC_LAYOUTFORM"},
    {u"LAYOUT", u"RC_PRINT_AS_IMAGE"},
    {u"LAYOUT", u"CTEXT_LANGUAGE"},
    {u"GPD", u"RC_DENSITY"},
    {u"OPERATION", u"RC_OPERATIONFORM"},
    {u"DOCUMENT", u"RC_OPENDRAWER13"},
    {u"DOCUMENT", u"RC_OPERATION_CANCEL"},
    {u"DOCUMENT", u"CTEXT_PRINT_LOGO"},
    {u"WATERMARK", u"RC_WATERMARKFORM"},
    {u"WATERMARK", u"RC_STATIC_WATERMARK_POSITION10"},
    {u"VERSION", u"RC_VERSIONFORM"},
    {u"VERSION", u"RC_STATIC_VER9"},
    {u"1DCODE", u"RC_1DCODEFORM"},
    {u"1DCODE", u"RC_STATIC_1DCODE_POSITION4"},
    {u"2DCODE", u"RC_2DCODEFORM"},
    {u"2DCODE", u"CTEXT_EDIT_SECTIONNUM"},
    {u"UTILITY", u"RC_UTILITYFORM"},
    {u"UTILITY", u"RC_BUTTON_SAVE"},
    {u"FONT", u"RC_FONTFORM"},
    {u"FONT", u"RC_RONT_TREETITLE"},
    {u"DOWNLOAD", u"RC_DOWNLOADFORM"},
    {u"DOWNLOAD", u"CTEXT_LIST_LOGO"},
    {u"MessageBox", u"MB_ERROR"},
    {u"MessageBox", u"MB_DOWNLOAD_ERROR3"},
};

// Each sampled key must exist in the translation and differ from the English value. A key missing
// from English also compares unequal.
TEST_P(TranslationTest, WordsTheSampledTextsDifferentlyFromEnglish) {
  const IniText english = read_utf16_ini(kEnglishFile);
  const IniText translation = read_utf16_ini(GetParam());
  for (const auto& [section, key] : kTranslatedTexts) {
    const auto translated = find_value(translation, section, key);
    ASSERT_TRUE(translated.has_value()) << ::testing::PrintToString(key);
    // The comparison is against an optional, so an absent English value never equals the
    // translation.
    EXPECT_NE(*translated, find_value(english, section, key)) << ::testing::PrintToString(key);
  }
}

INSTANTIATE_TEST_SUITE_P(Package, TranslationTest, ::testing::ValuesIn(kTranslationFiles), file_test_name);

// Each file on a machine, every text read as the plug-in reads it: GetPrivateProfileStringW with the
// buffer size the plug-in uses, the version with GetPrivateProfileIntW.
class LanguageFileReadBackTest : public DriverMachineTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(LanguageFileReadBackTest, TheProfileReaderGivesEveryTextOfTheFile) {
  const std::u16string path = install(GetParam());
  const IniText ini = read_utf16_ini(GetParam());
  for (const IndexedSection& section : language_file_index()) {
    const std::u16string section_name(section.name);
    for (const IndexedKey& key : section.keys) {
      if (key.capacity == 0) continue;
      const std::u16string key_name(key.name);
      // The buffer is exactly the key's capacity, as the plug-in uses it. A text longer than
      // capacity minus one would be cut and compare unequal to the parsed value.
      std::vector<WCHAR> buffer(key.capacity);
      const DWORD length = GetPrivateProfileStringW(section_name.c_str(), key_name.c_str(), u"(missing)", buffer.data(),
                                                    key.capacity, path.c_str());
      EXPECT_EQ(std::u16string(buffer.data(), length), find_value(ini, section.name, key.name))
          << ::testing::PrintToString(key_name);
    }
  }
  // The default 0 comes back if the key is missing, matching number_of on an empty string.
  const UINT version = GetPrivateProfileIntW(u"FILEVER", u"INIVERSION", 0, path.c_str());
  // The parsed digits, turned into a number, must equal what the profile reader returns, for
  // example "3" and 3.
  EXPECT_EQ(version, number_of(find_value(ini, u"FILEVER", u"INIVERSION").value_or(u"")));
}

INSTANTIATE_TEST_SUITE_P(Package, LanguageFileReadBackTest, ::testing::ValuesIn(kLanguageFiles), file_test_name);

}  // namespace
}  // namespace package::testing
