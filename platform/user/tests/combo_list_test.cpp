// Combo boxes and list boxes: sorted insertion without regard to case, the CB_ and LB_ messages, and
// selection with the mouse and the keyboard with the notifications a person's selection makes.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "message_recorder.h"
#include "user_fixture.h"
#include "user_test_ids.h"

namespace vwin::user::testing {
namespace {

// Returns TRUE only for WM_INITDIALOG and leaves every other message to the dialog manager.
INT_PTR CALLBACK quiet_proc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

class ComboListTest : public UserTest {
 protected:
  ComboListTest() {
    // A modeless dialog from the IDD_LISTS resource, shown and settled before each test.
    dialog_ = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_LISTS), nullptr, quiet_proc, 0);
    ShowWindow(dialog_, SW_SHOW);
    sim::settle();
  }
  HWND item(int id) const { return GetDlgItem(dialog_, id); }
  void add(int id, std::initializer_list<const WCHAR*> texts, UINT message) {
    for (const WCHAR* text : texts) SendMessageW(item(id), message, 0, reinterpret_cast<LPARAM>(text));
  }
  // Each item's text is read into a 64-character buffer, so items must be shorter than that.
  std::vector<std::u16string> items(int id, bool combo) {
    std::vector<std::u16string> result;
    const auto count = SendMessageW(item(id), combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      WCHAR text[64]{};
      SendMessageW(item(id), combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      result.push_back(text);
    }
    return result;
  }
  HWND dialog_ = nullptr;
};

TEST_F(ComboListTest, SortedBoxesInsertWithoutRegardToCase) {
  add(IDC_COLOR, {u"beta", u"Alpha", u"gamma", u"alpha", u"Beta2"}, CB_ADDSTRING);
  // Case is ignored in the ordering. "alpha" lands after "Alpha", which was added earlier, and
  // "beta" comes before "Beta2" as its prefix.
  EXPECT_EQ(items(IDC_COLOR, true), (std::vector<std::u16string>{u"Alpha", u"alpha", u"beta", u"Beta2", u"gamma"}));
  add(IDC_ITEMS, {u"pear", u"Apple", u"banana"}, LB_ADDSTRING);
  EXPECT_EQ(items(IDC_ITEMS, false), (std::vector<std::u16string>{u"Apple", u"banana", u"pear"}));
  // LB_INSERTSTRING places the item at the given index even in a sorted list, so "zulu" becomes
  // the first item.
  EXPECT_EQ(SendMessageW(item(IDC_ITEMS), LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zulu")), 0);
  EXPECT_EQ(items(IDC_ITEMS, false).front(), u"zulu");
}

TEST_F(ComboListTest, ComboBoxMessages) {
  HWND combo = item(IDC_COLOR);
  add(IDC_COLOR, {u"Red", u"Green", u"Blue", u"Green Light"}, CB_ADDSTRING);
  struct Case {
    const char* name;
    UINT message;
    WPARAM wparam;
    const WCHAR* text;
    LRESULT result;
  };
  // The cases run in order on the list Blue, Green, Green Light, Red, and later cases depend on
  // earlier ones. Searching for "gr" after item 1 finds Green Light at 2. "r" selects Red at 3.
  // Clearing the selection returns CB_ERR. Deleting item 0 returns the 3 items left.
  const Case cases[] = {
      {"find a prefix", CB_FINDSTRING, static_cast<WPARAM>(-1), u"gr", 1},
      {"find a prefix after an item", CB_FINDSTRING, 1, u"gr", 2},
      {"find exactly", CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"GREEN", 1},
      {"find nothing", CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"Gre", CB_ERR},
      {"text length", CB_GETLBTEXTLEN, 2, nullptr, 11},
      {"text length of no item", CB_GETLBTEXTLEN, 9, nullptr, CB_ERR},
      {"select a string", CB_SELECTSTRING, static_cast<WPARAM>(-1), u"r", 3},
      {"the selection", CB_GETCURSEL, 0, nullptr, 3},
      {"select nothing", CB_SETCURSEL, static_cast<WPARAM>(-1), nullptr, CB_ERR},
      {"no selection", CB_GETCURSEL, 0, nullptr, CB_ERR},
      {"delete an item", CB_DELETESTRING, 0, nullptr, 3},
      {"delete no item", CB_DELETESTRING, 7, nullptr, CB_ERR},
  };
  for (const Case& test : cases)
    EXPECT_EQ(SendMessageW(combo, test.message, test.wparam, reinterpret_cast<LPARAM>(test.text)), test.result)
        << test.name;
  EXPECT_EQ(SendMessageW(combo, CB_SETITEMDATA, 1, 77), TRUE);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 77);
  char ansi[16]{};
  // The remaining first item, Green, is converted to ANSI, and the call returns its length, 5.
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(ansi)), 5);
  EXPECT_STREQ(ansi, "Green");
  EXPECT_EQ(SendMessageW(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboListTest, ChoosingWithTheMouseSendsDropDownSelChangeSelEndOkCloseUp) {
  add(IDC_COLOR, {u"Red", u"Green", u"Blue"}, CB_ADDSTRING);
  MessageRecorder recorder;
  recorder.watch(dialog_);
  recorder.only({WM_COMMAND});
  ASSERT_TRUE(sim::select_item(item(IDC_COLOR), u"Red"));
  EXPECT_TRUE(recorder.matches({command(IDC_COLOR, CBN_DROPDOWN), command(IDC_COLOR, CBN_SELCHANGE),
                                command(IDC_COLOR, CBN_SELENDOK), command(IDC_COLOR, CBN_CLOSEUP)},
                               dialog_));
  // Sorted as Blue, Green, Red, so Red is at index 2.
  EXPECT_EQ(SendMessageW(item(IDC_COLOR), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(text_of(item(IDC_COLOR)), u"Red");
  EXPECT_FALSE(SendMessageW(item(IDC_COLOR), CB_GETDROPPEDSTATE, 0, 0));
  recorder.clear();
  // The closed combo keeps the focus after the mouse choice, so the up arrow moves to Green with
  // only CBN_SELCHANGE.
  sim::press(VK_UP);
  EXPECT_TRUE(recorder.matches({command(IDC_COLOR, CBN_SELCHANGE)}, dialog_));
  EXPECT_EQ(text_of(item(IDC_COLOR)), u"Green");
}

TEST_F(ComboListTest, EditableComboReportsTypingAndTakesChosenItems) {
  add(IDC_EDITABLE, {u"COM1:", u"LPT1:"}, CB_ADDSTRING);
  MessageRecorder recorder;
  recorder.watch(dialog_);
  recorder.only({WM_COMMAND});
  sim::click(item(IDC_EDITABLE));
  // The notifications the click causes are cleared, so only those of typing are compared.
  recorder.clear();
  sim::type(u"x");
  EXPECT_TRUE(
      recorder.matches({command(IDC_EDITABLE, CBN_EDITUPDATE), command(IDC_EDITABLE, CBN_EDITCHANGE)}, dialog_));
  EXPECT_EQ(text_of(item(IDC_EDITABLE)), u"x");
  // Sorted as COM1:, LPT1:, so index 1 puts LPT1: into the edit.
  ASSERT_TRUE(sim::select_item(item(IDC_EDITABLE), 1));
  EXPECT_EQ(text_of(item(IDC_EDITABLE)), u"LPT1:");
}

TEST_F(ComboListTest, ListBoxSelectionWithMouseAndKeyboard) {
  add(IDC_ITEMS, {u"one", u"two", u"three"}, LB_ADDSTRING);
  MessageRecorder recorder;
  recorder.watch(dialog_);
  recorder.only({WM_COMMAND});
  // A selection made by message sends no notification, which the empty record shows.
  EXPECT_EQ(SendMessageW(item(IDC_ITEMS), LB_SETCURSEL, 0, 0), 0);
  EXPECT_TRUE(recorder.of(dialog_).empty());
  ASSERT_TRUE(sim::select_item(item(IDC_ITEMS), u"two"));
  sim::press(VK_UP);
  sim::double_click(item(IDC_ITEMS));
  // The focus moves from the combo to the list. "two" is item 2 in the order one, three, two; the
  // up arrow moves to 1 and the double click to 2, and each change sends LBN_SELCHANGE.
  EXPECT_TRUE(recorder.matches(
      {command(IDC_COLOR, CBN_KILLFOCUS), command(IDC_ITEMS, LBN_SETFOCUS), command(IDC_ITEMS, LBN_SELCHANGE),
       command(IDC_ITEMS, LBN_SELCHANGE), command(IDC_ITEMS, LBN_SELCHANGE), command(IDC_ITEMS, LBN_DBLCLK)},
      dialog_));
  // Index 3 is one past the three items, so the length is LB_ERR.
  EXPECT_EQ(SendMessageW(item(IDC_ITEMS), LB_GETTEXTLEN, 3, 0), LB_ERR);
  // The double click was on the middle of the list, on the third item.
  EXPECT_EQ(SendMessageW(item(IDC_ITEMS), LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboListTest, MultipleSelectionListsToggleItems) {
  add(IDC_MULTI, {u"a", u"b", u"c"}, LB_ADDSTRING);
  sim::select_item(item(IDC_MULTI), 0);
  sim::select_item(item(IDC_MULTI), 2);
  // Clicking toggles items in a multiple-selection list. Items 0 and 2 are selected, then 0 is
  // cleared, which leaves only item 2.
  sim::select_item(item(IDC_MULTI), 0);
  EXPECT_EQ(SendMessageW(item(IDC_MULTI), LB_GETSELCOUNT, 0, 0), 1);
  int selected[4]{};
  EXPECT_EQ(SendMessageW(item(IDC_MULTI), LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 1);
  EXPECT_EQ(selected[0], 2);
  // A single-selection list answers LB_GETSELCOUNT with LB_ERR.
  EXPECT_EQ(SendMessageW(item(IDC_ITEMS), LB_GETSELCOUNT, 0, 0), LB_ERR);
}

TEST_F(ComboListTest, HorizontalExtentAndIntegralHeight) {
  HWND log = item(IDC_LOG);
  SendMessageW(log, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"a long line of the log"));
  SendMessageW(log, LB_SETHORIZONTALEXTENT, 500, 0);
  EXPECT_EQ(SendMessageW(log, LB_GETHORIZONTALEXTENT, 0, 0), 500);
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(log, SB_HORZ, &info));
  // An extent of 500 gives a scroll range ending at 499 and turns on WS_HSCROLL.
  EXPECT_EQ(info.nMax, 499);
  EXPECT_TRUE(GetWindowLongW(log, GWL_STYLE) & WS_HSCROLL);
  RECT client{};
  GetClientRect(item(IDC_ITEMS), &client);
  // With integral height, the list's client height is a whole number of item heights.
  EXPECT_EQ(client.bottom % SendMessageW(item(IDC_ITEMS), LB_GETITEMHEIGHT, 0, 0), 0);
}

}  // namespace
}  // namespace vwin::user::testing
