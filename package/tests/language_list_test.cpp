// The language list: four languages, each with its file and the name of the follow-the-system entry
// that the plug-in shows when the system language is that language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver_folder.h"
#include "driver_machine.h"
#include "profileapi.h"

namespace package::testing {
namespace {

// The list file's name as it appears in the driver folder; path_ below holds what install returns
// for the same name.
constexpr std::string_view kListFile = "LANGUAGE_ThermalWvx3364.dat";

struct ListedLanguage {
  std::u16string_view name;
  std::u16string_view file;
  std::u16string_view system_name;
};

// Expected entries in list order: entry i is checked against the keys Language<i>, INI<i> and
// SYSLANG<i>, counting from 0.
const ListedLanguage kListedLanguages[] = {
    {u"English", u"ENG_Wvx3364.res", u"System Language"},
    {u"简体中文", u"CHN_Wvx3364.res", u"系统语言(System)"},
    {u"繁體中文", u"CHF_Wvx3364.res", u"系統語言(System)"},
    {u"Português", u"PT_Wvx3364.res", u"Idioma do sistema(System)"},
};

class LanguageListTest : public DriverMachineTest {
 protected:
  // A key of the list's "LANGUAGE" section read into a buffer of the plug-in's size.
  std::u16string read(const std::u16string& key, DWORD capacity) const {
    // One WCHAR per unit of capacity. GetPrivateProfileStringW copies at most capacity - 1 units
    // plus the terminator and returns the count without it, so a value longer than the plug-in's
    // buffer comes back cut short and fails the comparison. A missing key yields the default
    // "(missing)" instead.
    std::vector<WCHAR> buffer(capacity);
    const DWORD length =
        GetPrivateProfileStringW(u"LANGUAGE", key.c_str(), u"(missing)", buffer.data(), capacity, path_.c_str());
    return std::u16string(buffer.data(), length);
  }

  std::u16string path_ = install(kListFile);
};

TEST_F(LanguageListTest, IsUtf16LittleEndianWithByteOrderMarkAndCrlf) {
  EXPECT_EQ(utf16_text_problem(read_bytes(driver_file(kListFile))), "");
}

TEST_F(LanguageListTest, ListsEachLanguageWithItsFileAndSystemEntry) {
  ASSERT_EQ(GetPrivateProfileIntW(u"LANGUAGE", u"COUNT", 0, path_.c_str()), std::size(kListedLanguages));
  for (std::size_t i = 0; i < std::size(kListedLanguages); ++i) {
    // The key suffix is a single character counted up from u'0', so these key names only work for
    // up to ten languages.
    const std::u16string number(1, static_cast<char16_t>(u'0' + i));
    // The capacities are the plug-in's buffer sizes. For example, "Idioma do sistema(System)" is
    // 25 units, which fits the 50-unit buffer with room for the terminator.
    EXPECT_EQ(read(u"Language" + number, 50), kListedLanguages[i].name);
    EXPECT_EQ(read(u"INI" + number, 20), kListedLanguages[i].file);
    EXPECT_EQ(read(u"SYSLANG" + number, 50), kListedLanguages[i].system_name);
  }
}

TEST_F(LanguageListTest, StartsWithTheEnglishFile) {
  EXPECT_EQ(read(u"CUR_INI", 30), u"ENG_Wvx3364.res");
}

TEST_F(LanguageListTest, NamesOnlyFilesOfTheDriverFolder) {
  for (const ListedLanguage& language : kListedLanguages) {
    // The UTF-16 file name is converted to a narrow path string for driver_file.
    EXPECT_TRUE(std::filesystem::exists(driver_file(std::filesystem::path(language.file).string())))
        << ::testing::PrintToString(language.file);
  }
}

TEST_F(LanguageListTest, HasOnlyTheLanguageSectionAndItsKeys) {
  const IniText list = read_utf16_ini(kListFile);
  EXPECT_TRUE(list.stray_lines.empty());
  ASSERT_EQ(list.sections.size(), 1u);
  EXPECT_EQ(list.sections[0].name, u"LANGUAGE");
  // With four languages this is 2 + 3 × 4 = 14 entries, so any extra key in the section also
  // fails.
  EXPECT_EQ(list.sections[0].entries.size(), 2 + 3 * std::size(kListedLanguages));  // COUNT, CUR_INI, 3 per language
}

}  // namespace
}  // namespace package::testing
