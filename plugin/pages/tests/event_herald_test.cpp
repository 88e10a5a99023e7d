// The herald list sorts its two entries itself, and the stored herald is the chosen entry's place in the
// sorted list: in English "Disable" comes first, in a language whose texts sort the other way "Enable"'s
// text does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "winuser.h"

namespace {

struct HeraldCase {
  const char* name;
  const WCHAR* languageFile;  // nullptr: no language file, the built-in English texts
  std::vector<std::u16string> shown;
  const WCHAR* chosen;  // the text of "RC_ORDERMESSENGER1" (Enable) in that language
  BYTE stored;
};

class EventHeraldTest : public OperationSheetTest {};

TEST_F(EventHeraldTest, TheStoredHeraldFollowsTheSortedOrder) {
  const HeraldCase cases[] = {
      {"English", nullptr, {u"Disable", u"Enable"}, u"Enable", 1},
      {"Portuguese", u"PT_Wvx3364.res", {u"Ativar", u"Desativar"}, u"Ativar", 0},
  };
  for (const HeraldCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.languageFile)
      UseLanguage(c.languageFile,
                  u"[DOCUMENT]\r\nRC_ORDER_MESSENGER=Sinalizador\r\nRC_ORDERMESSENGER1=Ativar\r\n"
                  u"RC_ORDERMESSENGER2=Desativar\r\n");
    RunOperationSheet({
        [] { OpenEvent(kEndOfDocument); },
        [&c] {
          EXPECT_EQ(Entries(IDC_EVENT_HERALD), c.shown);
          Click(IDC_EVENT_USE_HERALD);
          Choose(IDC_EVENT_HERALD, c.chosen);
          Click(IDOK);
        },
        [] { PressButton(PSBTN_CANCEL); },
    });
    EXPECT_EQ(record_.endDocUseHerald, 1u);
    EXPECT_EQ(record_.endDocHerald, c.stored);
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
