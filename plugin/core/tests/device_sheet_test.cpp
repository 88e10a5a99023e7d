// The device sheet's initialisation: the language file from the registry, the printer's port recorded
// beside it, and the Version page, through a host callback that records every call.
#include <gtest/gtest.h>

#include "core/plugin_state.h"
#include "core/sheet_protocol.h"
#include "pages/version_page.h"
#include "sheet_fixture.h"
#include "winreg.h"

namespace {

// Initialise sends PROPSHEETUI_REASON_INIT to DevicePropertySheets and keeps the Result that the
// call stored.
class DeviceSheetTest : public SheetTest {
 protected:
  // A failed ASSERT here only returns from this helper, which leaves result_ at 0 for the test to
  // see.
  void Initialise() {
    PROPSHEETUI_INFO info = Info(PROPSHEETUI_REASON_INIT);
    ASSERT_EQ(plugin_->DevicePropertySheets(&info, 0), S_OK);
    result_ = info.Result;
  }
  ULONG_PTR result_ = 0;
};

// The port is written as a value whose data is the language value's name. The pages are added in
// the order of templates 114, 113, 119 and 105.
TEST_F(DeviceSheetTest, RecordsThePortAndAddsTheUtilityDownloadFontAndVersionPages) {
  AddPrinterOn(u"LPT1:");
  SetLanguageKey({{u"LANGUAGE_ThermalWvx3364", u"CHN_Wvx3364.res"}});
  Initialise();

  EXPECT_EQ(LanguageValue(u"LPT1:"), u"LANGUAGE_ThermalWvx3364");
  EXPECT_EQ(Plugin().currentLanguageFile.view(), u"CHN_Wvx3364.res");
  EXPECT_EQ(Plugin().currentLanguagePath.view(), dataFolder_ + u"CHN_Wvx3364.res");

  const DeviceSheetContext& context = plugin_->deviceSheet();
  EXPECT_EQ(context.hComPropSheet, SheetHandle());
  EXPECT_EQ(context.pfnComPropSheet, &RecordingCallback);
  ASSERT_EQ(Calls().size(), 4u) << "Utility, Download, Font, then Version";
  EXPECT_EQ(Calls()[0].page.pszTemplate, MAKEINTRESOURCEW(114));
  EXPECT_EQ(Calls()[1].page.pszTemplate, MAKEINTRESOURCEW(113));
  EXPECT_EQ(Calls()[2].page.pszTemplate, MAKEINTRESOURCEW(119));
  const SheetCall& add = Calls()[3];
  EXPECT_EQ(add.function, static_cast<UINT>(CPSFUNC_ADD_PROPSHEETPAGEW));
  EXPECT_EQ(add.page.pszTemplate, MAKEINTRESOURCEW(105));
  EXPECT_EQ(add.page.pszTitle, VersionPageTitle());
  EXPECT_EQ(add.page.pfnDlgProc, &VersionPageDeviceProc);
  EXPECT_EQ(add.page.lParam, reinterpret_cast<LPARAM>(&context));
  // Both lastPage and the sheet's Result equal what the host returned for the fourth add, the
  // Version page.
  EXPECT_EQ(context.lastPage, CallbackResult(3));
  EXPECT_EQ(result_, static_cast<ULONG_PTR>(CallbackResult(3)));
}

// A value with a folder part, or one 32 characters long, falls back to the English file. A value
// 31 characters long (27 x's plus ".res") is kept.
TEST_F(DeviceSheetTest, TheLanguageFileFallsBackToEnglish) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::u16string, std::u16string>> values;
    std::u16string languageFile;
  } const cases[] = {
      {"the value names a file", {{u"LANGUAGE_ThermalWvx3364", u"PT_Wvx3364.res"}}, u"PT_Wvx3364.res"},
      {"no value", {}, u"ENG_Wvx3364.res"},
      {"a value with a folder", {{u"LANGUAGE_ThermalWvx3364", u"..\\..\\evil.res"}}, u"ENG_Wvx3364.res"},
      {"a value of 32 characters",
       {{u"LANGUAGE_ThermalWvx3364", std::u16string(28, u'x') + u".res"}},
       u"ENG_Wvx3364.res"},
      {"a value of 31 characters",
       {{u"LANGUAGE_ThermalWvx3364", std::u16string(27, u'x') + u".res"}},
       std::u16string(27, u'x') + u".res"},
  };
  AddPrinterOn(u"LPT1:");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLanguageKey(c.values);
    Initialise();
    EXPECT_EQ(Plugin().currentLanguageFile.view(), c.languageFile);
    EXPECT_EQ(Plugin().currentLanguagePath.view(), dataFolder_ + c.languageFile);
    EXPECT_EQ(LanguageValue(u"LPT1:"), u"LANGUAGE_ThermalWvx3364");
    // The key is deleted after each case so that the next case starts from its own values alone.
    // The printer was added only once, before the loop.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\VELTRAN\\LANGUAGE"), ERROR_SUCCESS);
  }
}

// When the key is missing, initialisation creates neither the key nor any value in it. It falls
// back to English and still adds all four pages.
TEST_F(DeviceSheetTest, WithoutTheLanguageKeyNothingIsWritten) {
  AddPrinterOn(u"LPT1:");
  ASSERT_FALSE(LanguageKeyExists());
  Initialise();
  EXPECT_FALSE(LanguageKeyExists());
  EXPECT_EQ(Plugin().currentLanguageFile.view(), u"ENG_Wvx3364.res");
  EXPECT_EQ(Calls().size(), 4u);
}

// No printer is added here, yet the language file is still read and all four pages are still
// added.
TEST_F(DeviceSheetTest, WithoutPrinterInformationThePagesAreStillAdded) {
  SetLanguageKey({{u"LANGUAGE_ThermalWvx3364", u"CHF_Wvx3364.res"}});
  Initialise();
  EXPECT_EQ(Plugin().currentLanguageFile.view(), u"CHF_Wvx3364.res");
  EXPECT_EQ(Calls().size(), 4u);
}

// Applying a page adds a fifth call: CPSFUNC_SET_RESULT with the fourth add's return value and
// CPSUI_OK.
TEST_F(DeviceSheetTest, AnAppliedDevicePageReportsWithTheLastPage) {
  Initialise();
  ReportPageApplied(plugin_->deviceSheet());
  ASSERT_EQ(Calls().size(), 5u);
  EXPECT_EQ(Calls()[4].function, static_cast<UINT>(CPSFUNC_SET_RESULT));
  EXPECT_EQ(Calls()[4].lParam1, CallbackResult(3));
  EXPECT_EQ(Calls()[4].lParam2, CPSUI_OK);
}

}  // namespace
