// The herald list sorts its two entries itself, so their places differ between languages; the record
// stores what the chosen entry means (1 "Enable", 0 "Disable", their places in the English list), so the
// same choice stores the same value in every language and reopens on the same meaning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "winuser.h"

namespace {

struct HeraldLanguage {
  const char* name;
  const WCHAR* languageFile;  // nullptr: no language file, the built-in English texts
  const WCHAR* enable;        // the texts of "RC_ORDERMESSENGER1" and "RC_ORDERMESSENGER2"
  const WCHAR* disable;
  std::vector<std::u16string> shown;  // the list as it sorts them
};

const HeraldLanguage kLanguages[] = {
    {"English", nullptr, u"Enable", u"Disable", {u"Disable", u"Enable"}},
    {"Portuguese", u"PT_Wvx3364.res", u"Ativar", u"Desativar", {u"Ativar", u"Desativar"}},
    {"Simplified Chinese", u"CHN_Wvx3364.res", u"启用", u"禁用", {u"启用", u"禁用"}},
    {"Traditional Chinese", u"CHF_Wvx3364.res", u"啟用", u"停用", {u"停用", u"啟用"}},
};

class EventHeraldTest : public OperationSheetTest {
 protected:
  void Use(const HeraldLanguage& language) {
    if (!language.languageFile) return;
    UseLanguage(language.languageFile, u"[DOCUMENT]\r\nRC_ORDERMESSENGER1=" + std::u16string(language.enable) +
                                           u"\r\nRC_ORDERMESSENGER2=" + std::u16string(language.disable) + u"\r\n");
  }
};

TEST_F(EventHeraldTest, TheStoredHeraldIsTheChoicesMeaningInEveryLanguage) {
  for (const HeraldLanguage& language : kLanguages) {
    SCOPED_TRACE(language.name);
    Use(language);
    struct Choice {
      const WCHAR* text;
      BYTE stored;
    };
    for (const Choice& choice : {Choice{language.enable, 1}, Choice{language.disable, 0}}) {
      RunOperationSheet({
          [] { OpenEvent(kEndOfDocument); },
          [&] {
            EXPECT_EQ(Entries(IDC_EVENT_HERALD), language.shown);
            Click(IDC_EVENT_USE_HERALD);
            Choose(IDC_EVENT_HERALD, choice.text);
            Click(IDOK);
          },
          [] { OpenEvent(kEndOfDocument); },
          [&] {
            EXPECT_EQ(SelectedText(IDC_EVENT_HERALD), choice.text) << "reopened on the same meaning";
            Click(IDCANCEL);
          },
          [] { PressButton(PSBTN_CANCEL); },
      });
      EXPECT_EQ(record_.endDocUseHerald, 1u);
      EXPECT_EQ(record_.endDocHerald, choice.stored);
    }
  }
}

// The Default button chooses "Disable" whatever its place in the list.
TEST_F(EventHeraldTest, TheDefaultIsDisableInEveryLanguage) {
  for (const HeraldLanguage& language : kLanguages) {
    SCOPED_TRACE(language.name);
    Use(language);
    record_.startDocHerald = 1;
    record_.startDocUseHerald = 1;
    RunOperationSheet({
        [] { OpenEvent(kStartOfDocument); },
        [&] {
          Click(IDC_EVENT_DEFAULT);
          EXPECT_EQ(SelectedText(IDC_EVENT_HERALD), language.disable);
          Click(IDOK);
        },
        [] { PressButton(PSBTN_CANCEL); },
    });
    EXPECT_EQ(record_.startDocHerald, 0);
  }
}

TEST_F(EventHeraldTest, TheRadiosSwitchBetweenTheDrawerAndTheHerald) {
  record_.startPageUseHerald = 1;
  record_.startPageHerald = 1;
  RunOperationSheet({
      [] { OpenEvent(kStartOfPage); },
      [] {
        EXPECT_TRUE(Checked(IDC_EVENT_USE_HERALD));
        EXPECT_FALSE(Checked(IDC_EVENT_OPEN_DRAWER));
        EXPECT_FALSE(Enabled(IDC_EVENT_DRAWER));
        EXPECT_TRUE(Enabled(IDC_EVENT_HERALD));
        EXPECT_EQ(SelectedText(IDC_EVENT_HERALD), u"Enable");
        Click(IDC_EVENT_OPEN_DRAWER);
        EXPECT_TRUE(Checked(IDC_EVENT_OPEN_DRAWER));
        EXPECT_FALSE(Checked(IDC_EVENT_USE_HERALD));
        EXPECT_TRUE(Enabled(IDC_EVENT_DRAWER));
        EXPECT_FALSE(Enabled(IDC_EVENT_HERALD));
        Click(IDOK);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
  EXPECT_EQ(record_.startPageUseHerald, 0u);
  EXPECT_EQ(record_.startPageHerald, 1) << "the herald choice is kept";
}

}  // namespace
