// The list view: items, columns and states through messages, and a person's clicks, double clicks and
// keys with the notifications the parent receives.
#include "comctl_test.h"

namespace vwin::comctl::testing {
namespace {

class ListViewTest : public ComctlTest {
 protected:
  // A report view with two columns and three printers.
  HWND make(DWORD style = LVS_REPORT, DWORD extended = 0) {
    HWND list = child(WC_LISTVIEWW, style | WS_TABSTOP, 10, 10, 300, 150);
    ListView_SetExtendedListViewStyle(list, extended);
    const char16_t* headings[] = {u"Name", u"Port"};
    for (int i = 0; i < 2; ++i) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = const_cast<LPWSTR>(headings[i]);
      column.cx = 120;
      EXPECT_EQ(ListView_InsertColumn(list, i, &column), i);
    }
    const char16_t* names[] = {u"Receipt", u"Label", u"Kitchen"};
    for (int i = 0; i < 3; ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = i;
      item.pszText = const_cast<LPWSTR>(names[i]);
      item.lParam = 10 + i;
      EXPECT_EQ(ListView_InsertItem(list, &item), i);
      // Reuses the same struct for the subitem: iItem stays the row, and the mask narrows to text.
      item.mask = LVIF_TEXT;
      item.iSubItem = 1;
      item.pszText = const_cast<LPWSTR>(u"USB001");
      EXPECT_TRUE(SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    Person::settle();
    seen.clear();
    return list;
  }
  // `code` chooses which rectangle, such as LVIR_LABEL or LVIR_BOUNDS, is centred.
  static POINT centre_of(HWND list, int index, int code) {
    RECT rect{};
    EXPECT_TRUE(ListView_GetItemRect(list, index, &rect, code));
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  static std::u16string text_of(HWND list, int index, int column) {
    // Holds 32 characters, enough for every text this fixture sets.
    WCHAR text[32]{};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 32;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  // Drops focus notifications, which a click may or may not produce depending on where focus
  // already was.
  static std::vector<Seen> without_focus(std::vector<Seen> list) {
    std::erase_if(list, [](const Seen& entry) { return entry.code == NM_SETFOCUS || entry.code == NM_KILLFOCUS; });
    return list;
  }
};

TEST_F(ListViewTest, ItemsColumnsAndStates) {
  HWND list = make();
  EXPECT_EQ(ListView_GetItemCount(list), 3);
  EXPECT_EQ(text_of(list, 1, 0), u"Label");
  EXPECT_EQ(text_of(list, 1, 1), u"USB001");
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = 2;
  EXPECT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, 12);
  // There are only three items, so index 3 is not found.
  item.iItem = 3;
  EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  // An insert request that names a subitem is rejected with -1.
  item.iSubItem = 1;
  item.iItem = 0;
  EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), -1) << "subitems are not inserted";

  struct Case {
    const char* name;
    int index;
    UINT state;
    UINT mask;
    int next_selected;  // LVM_GETNEXTITEM(-1, LVNI_SELECTED) afterwards
  };
  // The cases run in order, each starting from the state the previous one left. After "select
  // all", the first selected item is 0; after removing item 0, it is 1; after deselecting all, it
  // is -1.
  const Case cases[] = {
      {"select the second", 1, LVIS_SELECTED, LVIS_SELECTED, 1},
      {"select all", -1, LVIS_SELECTED, LVIS_SELECTED, 0},
      {"deselect the first", 0, 0, LVIS_SELECTED, 1},
      {"deselect all", -1, 0, LVIS_SELECTED, -1},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ListView_SetItemState(list, c.index, c.state, c.mask)) << c.name;
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), c.next_selected) << c.name;
  }
  // With no state filter, the item after 0 is 1, and there is none after the last item, 2.
  EXPECT_EQ(ListView_GetNextItem(list, 0, LVNI_ALL), 1);
  EXPECT_EQ(ListView_GetNextItem(list, 2, LVNI_ALL), -1);

  seen.clear();
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 1, 0));
  EXPECT_EQ(text_of(list, 1, 0), u"Kitchen");
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  // Deleting one item gives one LVN_DELETEITEM. Deleting all gives LVN_DELETEALLITEMS and then one
  // LVN_DELETEITEM for each of the two remaining items. Values stay 0 because only UDN_DELTAPOS
  // records one.
  const std::vector<Seen> expected = {{WM_NOTIFY, LVN_DELETEITEM, 0},
                                      {WM_NOTIFY, LVN_DELETEALLITEMS, 0},
                                      {WM_NOTIFY, LVN_DELETEITEM, 0},
                                      {WM_NOTIFY, LVN_DELETEITEM, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
}

TEST_F(ListViewTest, ChangingAStateNotifiesChangingThenChanged) {
  HWND list = make();
  ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);  // no change: no notification
  const std::vector<Seen> expected = {{WM_NOTIFY, LVN_ITEMCHANGING, 0}, {WM_NOTIFY, LVN_ITEMCHANGED, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
}

struct ClickCase {
  const char* name;
  DWORD extended;
  int column;          // where on the row the person clicks: the label or the second column
  int selected_after;  // -1: nothing selected
};

class ListViewClickTest : public ListViewTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ListViewClickTest, ClickSelectsTheRowWhereTheViewAllows) {
  const ClickCase& c = GetParam();
  // Single-selection view, with row 0 already selected and focused, so the test can see whether
  // the click moves or clears the selection.
  HWND list = make(LVS_REPORT | LVS_SINGLESEL, c.extended);
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  RECT bounds{};
  ListView_GetItemRect(list, 1, &bounds, LVIR_BOUNDS);
  const POINT label = centre_of(list, 1, LVIR_LABEL);
  // x=180 falls inside the second column, which spans 120 to 240. Without LVS_EX_FULLROWSELECT
  // that point is off the item, so the selection is cleared.
  Person::click(list, c.column == 0 ? label : POINT{180, label.y});
  Person::settle();
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), c.selected_after);
  const std::vector<Seen> notes = without_focus(seen);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), (Seen{WM_NOTIFY, NM_CLICK, 0}));
}

// Each instance is named after its case's `name`.
INSTANTIATE_TEST_SUITE_P(Views, ListViewClickTest,
                         ::testing::Values(ClickCase{"Label", 0, 0, 1}, ClickCase{"BesideTheLabel", 0, 1, -1},
                                           ClickCase{"FullRow", LVS_EX_FULLROWSELECT, 1, 1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ListViewTest, ClickOnAnotherItemMovesTheSelection) {
  HWND list = make(LVS_REPORT, LVS_EX_FULLROWSELECT);
  // Focus is set and settled before clearing the log, so the expected list below needs no focus
  // notifications.
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(list);
  Person::settle();
  seen.clear();
  Person::click(list, centre_of(list, 2, LVIR_LABEL));
  Person::settle();
  // Two changing/changed pairs, one for each item whose state changes, followed by the click
  // itself.
  const std::vector<Seen> expected = {{WM_NOTIFY, LVN_ITEMCHANGING, 0},
                                      {WM_NOTIFY, LVN_ITEMCHANGED, 0},
                                      {WM_NOTIFY, LVN_ITEMCHANGING, 0},
                                      {WM_NOTIFY, LVN_ITEMCHANGED, 0},
                                      {WM_NOTIFY, NM_CLICK, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 2);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 2);
}

TEST_F(ListViewTest, CheckBoxesToggleByClickAndSpace) {
  HWND list = make(LVS_REPORT, LVS_EX_CHECKBOXES);
  EXPECT_EQ(ListView_GetCheckState(list, 0), FALSE);
  RECT bounds{};
  ListView_GetItemRect(list, 1, &bounds, LVIR_BOUNDS);
  // 8 pixels into the row's bounds lands on the check box, which toggles the check without
  // selecting the row.
  Person::click(list, POINT{bounds.left + 8, (bounds.top + bounds.bottom) / 2});
  Person::settle();
  EXPECT_EQ(ListView_GetCheckState(list, 1), TRUE);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), -1) << "the check box does not select";
  // Space acts on the focused item, so focus is moved to row 2 first.
  ListView_SetItemState(list, 2, LVIS_FOCUSED, LVIS_FOCUSED);
  Person::key(VK_SPACE);
  Person::settle();
  EXPECT_EQ(ListView_GetCheckState(list, 2), TRUE);
  ListView_SetCheckState(list, 2, FALSE);
  EXPECT_EQ(ListView_GetCheckState(list, 2), FALSE);
}

TEST_F(ListViewTest, DoubleClickNotifiesAndActivates) {
  HWND list = make(LVS_REPORT, LVS_EX_FULLROWSELECT);
  const POINT point = centre_of(list, 1, LVIR_LABEL);
  // Two clicks at the same point with nothing in between count as a double click.
  Person::click(list, point);
  Person::click(list, point);
  Person::settle();
  const std::vector<Seen> notes = without_focus(seen);
  ASSERT_GE(notes.size(), 2u);
  // The double click is reported second to last, with the item's activation last.
  EXPECT_EQ(notes[notes.size() - 2], (Seen{WM_NOTIFY, NM_DBLCLK, 0})) << describe(notes);
  EXPECT_EQ(notes.back(), (Seen{WM_NOTIFY, LVN_ITEMACTIVATE, 0}));
}

TEST_F(ListViewTest, ArrowKeysMoveTheSelection) {
  // In list view, three Down presses from item 0 stop at the last item, 2, leaving exactly one
  // item selected.
  HWND list = make(LVS_LIST);
  SetFocus(list);
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  Person::key(VK_DOWN);
  Person::key(VK_DOWN);
  Person::key(VK_DOWN);
  Person::settle();
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

}  // namespace
}  // namespace vwin::comctl::testing
