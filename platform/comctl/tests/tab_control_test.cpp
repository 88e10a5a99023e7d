// The tab control: its items and selection through messages, and a person's clicks and arrow keys with
// the notifications the parent receives.
#include "comctl_test.h"

namespace vwin::comctl::testing {
namespace {

// Tests build tab controls with make() and check them through TCM_* messages or through a person's
// clicks and keys. make() inserts each title at its own index and tags item i with lParam 100 + i.
// click_item aims at the centre of the rectangle from TCM_GETITEMRECT and then calls
// Person::settle() before the test reads the selection. Each test clears seen after setup, so the
// inserts' notifications are not compared.
class TabControlTest : public ComctlTest {
 protected:
  HWND make(std::initializer_list<const char16_t*> titles, DWORD style = 0, int width = 300) {
    HWND tab = child(WC_TABCONTROLW, WS_TABSTOP | style, 10, 10, width, 200);
    int index = 0;
    for (const char16_t* title : titles) {
      TCITEMW item{};
      item.mask = TCIF_TEXT | TCIF_PARAM;
      item.pszText = const_cast<LPWSTR>(title);
      item.lParam = 100 + index;
      // Each insert is at index == count, which appends, so it must return that index.
      EXPECT_EQ(TabCtrl_InsertItem(tab, index, &item), index);
      ++index;
    }
    return tab;
  }
  static void click_item(HWND tab, int index) {
    RECT rect{};
    ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
    Person::click(tab, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    Person::settle();
  }
};

TEST_F(TabControlTest, ItemsAreInsertedReadAndChanged) {
  HWND tab = make({u"General", u"Ports"});
  TCITEMW middle{};
  middle.mask = TCIF_TEXT;
  middle.pszText = const_cast<LPWSTR>(u"Sharing");
  struct Case {
    const char* name;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    LRESULT expected;
  };
  // The cases share one control and run in order. Starting from [General, Ports], Sharing is
  // appended at 2 and the selection moves to 2. Another Sharing inserted at 0 shifts the selection
  // to 3, and deleting item 0 leaves [General, Ports, Sharing].
  const Case cases[] = {
      {"count", TCM_GETITEMCOUNT, 0, 0, 2},
      {"first item selected on insertion", TCM_GETCURSEL, 0, 0, 0},
      {"insert past the end appends", TCM_INSERTITEMW, 99, reinterpret_cast<LPARAM>(&middle), 2},
      {"set selection returns the previous one", TCM_SETCURSEL, 2, 0, 0},
      {"selection out of range", TCM_SETCURSEL, 7, 0, -1},
      {"selection kept", TCM_GETCURSEL, 0, 0, 2},
      {"insert before the selection moves it", TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&middle), 0},
      {"selection moved", TCM_GETCURSEL, 0, 0, 3},
      {"delete out of range", TCM_DELETEITEM, 9, 0, FALSE},
      {"delete", TCM_DELETEITEM, 0, 0, TRUE},
      {"count after delete", TCM_GETITEMCOUNT, 0, 0, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(SendMessageW(tab, c.message, c.wparam, c.lparam), c.expected) << c.name;

  TCITEMW renamed{};
  renamed.mask = TCIF_TEXT;
  renamed.pszText = const_cast<LPWSTR>(u"Advanced");
  EXPECT_TRUE(TabCtrl_SetItem(tab, 1, &renamed));
  // A 5-character buffer holds four characters and the terminator, so "Advanced" reads back as
  // "Adva". Item 1 is the former Ports, and its lParam of 101 shows the rename left its item data
  // alone.
  WCHAR text[5]{};
  TCITEMW read{};
  read.mask = TCIF_TEXT | TCIF_PARAM;
  read.pszText = text;
  read.cchTextMax = 5;
  EXPECT_TRUE(TabCtrl_GetItem(tab, 1, &read));
  EXPECT_EQ(std::u16string(text), u"Adva");
  EXPECT_EQ(read.lParam, 101);
  // Index 3 equals the count of three, so it is out of range.
  EXPECT_FALSE(TabCtrl_GetItem(tab, 3, &read));
}

TEST_F(TabControlTest, AdjustRectConvertsBetweenWindowAndDisplayArea) {
  HWND tab = make({u"One"});
  RECT rect{0, 0, 300, 200};
  // FALSE turns the window rectangle into the smaller display area below the tabs; TRUE below
  // turns it back exactly.
  TabCtrl_AdjustRect(tab, FALSE, &rect);
  EXPECT_GT(rect.top, 10);
  EXPECT_GT(rect.left, 0);
  EXPECT_LT(rect.right, 300);
  EXPECT_LT(rect.bottom, 200);
  TabCtrl_AdjustRect(tab, TRUE, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 300);
  EXPECT_EQ(rect.bottom, 200);
}

TEST_F(TabControlTest, ClickingATabNotifiesChangingThenChange) {
  HWND tab = make({u"General", u"Ports", u"Sharing"});
  seen.clear();
  click_item(tab, 2);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 2);
  // TCN_SELCHANGING comes before the selection moves, TCN_SELCHANGE after it, and NM_CLICK last.
  const std::vector<Seen> expected = {
      {WM_NOTIFY, TCN_SELCHANGING, 0}, {WM_NOTIFY, TCN_SELCHANGE, 0}, {WM_NOTIFY, NM_CLICK, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
}

TEST_F(TabControlTest, ParentRefusingTheChangeKeepsTheSelection) {
  HWND tab = make({u"General", u"Ports"});
  // With TRUE as the answer to TCN_SELCHANGING, the change is refused: no TCN_SELCHANGE follows,
  // but NM_CLICK still does.
  answer_selchanging = TRUE;
  seen.clear();
  click_item(tab, 1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  const std::vector<Seen> expected = {{WM_NOTIFY, TCN_SELCHANGING, 0}, {WM_NOTIFY, NM_CLICK, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
}

TEST_F(TabControlTest, ArrowKeysMoveTheSelection) {
  HWND tab = make({u"General", u"Ports"});
  // This click lands on the already selected tab before seen is cleared, so whatever it causes is
  // left out of the comparison.
  click_item(tab, 0);
  seen.clear();
  Person::key(VK_RIGHT);
  Person::key(VK_RIGHT);  // already on the last tab: nothing happens
  Person::settle();
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  const std::vector<Seen> expected = {{WM_NOTIFY, TCN_SELCHANGING, 0}, {WM_NOTIFY, TCN_SELCHANGE, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
}

// rect starts zeroed, and the message's result is not checked.
RECT item_rect(HWND tab, int index) {
  RECT rect{};
  SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
  return rect;
}

// Tabs that do not fit wrap into rows with TCS_MULTILINE; the current tab's row lies next to the display
// area, and a click reaches a tab of any row. Without the style the tabs stay on one row.
TEST_F(TabControlTest, MultilineTabsWrapIntoRowsWithTheCurrentRowLast) {
  const auto titles = {u"Layout",    u"Paper/Quality", u"Main",    u"Water Mark",
                       u"Operation", u"1D Code",       u"2D Code", u"Version"};
  HWND single = make(titles, 0, 200);
  EXPECT_EQ(item_rect(single, 7).top, item_rect(single, 0).top);
  EXPECT_GT(item_rect(single, 7).left, 200) << "one row runs past the control";
  DestroyWindow(single);

  HWND tab = make(titles, TCS_MULTILINE, 200);
  // Every tab is expected to keep this height after the rows move, so it is measured once here.
  const int rowHeight = item_rect(tab, 0).bottom - item_rect(tab, 0).top;
  for (int i = 0; i < 8; ++i) EXPECT_LE(item_rect(tab, i).right, 200) << i;
  const int firstRowTop = item_rect(tab, 0).top;
  EXPECT_GT(firstRowTop, item_rect(tab, 7).top) << "the current (first) tab's row comes last";
  RECT display{0, 0, 200, 200};
  TabCtrl_AdjustRect(tab, FALSE, &display);
  EXPECT_GE(display.top, item_rect(tab, 0).bottom) << "the display area lies below every row";

  click_item(tab, 7);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 7);
  EXPECT_GT(item_rect(tab, 7).top, item_rect(tab, 0).top) << "the rows turned: the Version row is last now";
  EXPECT_EQ(item_rect(tab, 7).bottom - item_rect(tab, 7).top, rowHeight);
  click_item(tab, 0);  // quickly, where Version was: the rows turned under the mouse
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0) << "a double click on another tab chooses it";
}

}  // namespace
}  // namespace vwin::comctl::testing
