// The tree view: building a tree with images from an image list, walking it, expanding and selecting,
// and a person's clicks and keys with the notifications the parent receives.
#include "comctl_test.h"
#include "wingdi.h"

namespace vwin::comctl::testing {
namespace {

class TreeViewTest : public ComctlTest {
 protected:
  void SetUp() override {
    ComctlTest::SetUp();
    // TVS_HASBUTTONS with TVS_LINESATROOT gives each root item an expand button to the left of its
    // image, which the button test clicks.
    tree_ = child(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_LINESATROOT | WS_TABSTOP, 10, 10, 250, 200);
    // Room for two 16x16 images with a grow count of 0, which is exactly what the 32x16 strip
    // added below provides.
    images_ = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
    HDC screen = GetDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
    ReleaseDC(nullptr, screen);
    // AddMasked cuts the 32-pixel strip into two 16-pixel images and returns the index of the
    // first, 0, so the items can use images 0 and 1. Magenta is the mask colour.
    EXPECT_EQ(ImageList_AddMasked(images_, strip, RGB(255, 0, 255)), 0);
    DeleteObject(strip);
    // SetImageList returns the list it replaces, and none was set before.
    EXPECT_EQ(TreeView_SetImageList(tree_, images_, TVSIL_NORMAL), nullptr);
    // Each insert goes last under its parent, so Printers is the first root and Receipt comes
    // before Label; Printers stays collapsed.
    printers_ = add(TVI_ROOT, u"Printers", 0);
    receipt_ = add(printers_, u"Receipt", 1);
    label_ = add(printers_, u"Label", 1);
    ports_ = add(TVI_ROOT, u"Ports", 0);
    // Settling and then clearing `seen` keeps the notifications raised while building the tree out
    // of every test's expected list.
    Person::settle();
    seen.clear();
  }
  void TearDown() override {
    DestroyWindow(tree_);
    ImageList_Destroy(images_);
    ComctlTest::TearDown();
  }
  // Gives the item the same image whether it is selected or not. A failed insert is only reported,
  // and the null handle is still returned.
  HTREEITEM add(HTREEITEM parent, const char16_t* text, int image) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The cast only satisfies the non-const LPWSTR field; the control reads the text during the
    // insert.
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    HTREEITEM item = TreeView_InsertItem(tree_, &insert);
    EXPECT_NE(item, nullptr);
    return item;
  }
  // TRUE asks for the label's own rectangle rather than the whole row, so clicking its centre
  // lands on the text and not on the button or the indent.
  void click_label(HTREEITEM item) {
    RECT rect{};
    // An ASSERT inside a helper leaves only the helper; the calling test carries on.
    ASSERT_TRUE(TreeView_GetItemRect(tree_, item, &rect, TRUE));
    Person::click(tree_, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    Person::settle();
  }
  // Focus notifications are removed, so a comparison checks only selection and click codes whether
  // or not the click also moved the focus.
  static std::vector<Seen> without_focus(std::vector<Seen> list) {
    std::erase_if(list, [](const Seen& entry) { return entry.code == NM_SETFOCUS || entry.code == NM_KILLFOCUS; });
    return list;
  }
  HWND tree_ = nullptr;
  HIMAGELIST images_ = nullptr;
  HTREEITEM printers_ = nullptr, receipt_ = nullptr, label_ = nullptr, ports_ = nullptr;
};

TEST_F(TreeViewTest, WalkingTheTree) {
  struct Case {
    const char* name;
    HTREEITEM from;
    UINT code;
    HTREEITEM expected;
  };
  // A null `from` is used for TVGN_ROOT and TVGN_CARET. Printers was never expanded, so the next
  // visible item after it skips Receipt and Label and reaches Ports.
  const Case cases[] = {
      {"root", nullptr, TVGN_ROOT, printers_},
      {"child", printers_, TVGN_CHILD, receipt_},
      {"next", receipt_, TVGN_NEXT, label_},
      {"last sibling", label_, TVGN_NEXT, nullptr},
      {"previous", label_, TVGN_PREVIOUS, receipt_},
      {"parent", label_, TVGN_PARENT, printers_},
      {"top has no parent", ports_, TVGN_PARENT, nullptr},
      {"collapsed children are not visible", printers_, TVGN_NEXTVISIBLE, ports_},
      {"no selection yet", nullptr, TVGN_CARET, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(TreeView_GetNextItem(tree_, c.from, c.code), c.expected) << c.name;
  // The count includes the two children of the collapsed Printers: 2 roots plus 2 children.
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 4);
  WCHAR text[16]{};
  TVITEMW item{};
  // TVIF_CHILDREN asks for cChildren, which is 0 for the leaf Label.
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_CHILDREN;
  item.hItem = label_;
  item.pszText = text;
  item.cchTextMax = 16;
  EXPECT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(text), u"Label");
  EXPECT_EQ(item.iImage, 1);
  EXPECT_EQ(item.cChildren, 0);
}

TEST_F(TreeViewTest, ExpandingNotifiesAndShowsTheChildren) {
  // Only the first expand changes anything, so it alone returns TRUE; expanding it again, or
  // expanding childless Ports, returns FALSE.
  EXPECT_TRUE(TreeView_Expand(tree_, printers_, TVE_EXPAND));
  EXPECT_FALSE(TreeView_Expand(tree_, printers_, TVE_EXPAND)) << "already expanded";
  EXPECT_FALSE(TreeView_Expand(tree_, ports_, TVE_EXPAND)) << "no children";
  EXPECT_EQ(TreeView_GetNextItem(tree_, printers_, TVGN_NEXTVISIBLE), receipt_);
  // Exactly one expanding/expanded pair is expected, which shows that the two failed expands raise
  // no notifications.
  const std::vector<Seen> expected = {{WM_NOTIFY, TVN_ITEMEXPANDINGW, 0}, {WM_NOTIFY, TVN_ITEMEXPANDEDW, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
}

TEST_F(TreeViewTest, ClickingSelectsWithNotifications) {
  click_label(ports_);
  EXPECT_EQ(TreeView_GetSelection(tree_), ports_);
  // The selection pair comes before NM_CLICK.
  const std::vector<Seen> expected = {
      {WM_NOTIFY, TVN_SELCHANGINGW, 0}, {WM_NOTIFY, TVN_SELCHANGEDW, 0}, {WM_NOTIFY, NM_CLICK, 0}};
  EXPECT_EQ(without_focus(seen), expected) << describe(seen);
}

TEST_F(TreeViewTest, ClickingTheButtonExpandsAndKeysWalkTheRows) {
  RECT rect{};
  ASSERT_TRUE(TreeView_GetItemRect(tree_, printers_, &rect, TRUE));
  // 26 pixels left of the label lies past the 16-pixel image, on the expand button of this root
  // item; the next check confirms the click expanded it.
  Person::click(tree_, POINT{rect.left - 26, (rect.top + rect.bottom) / 2});
  Person::settle();
  EXPECT_EQ(TreeView_GetNextItem(tree_, printers_, TVGN_NEXTVISIBLE), receipt_);
  // Selecting by message raises no keys, and SetFocus is needed so that the keys below reach the
  // tree.
  TreeView_SelectItem(tree_, printers_);
  SetFocus(tree_);
  // Two Downs move Printers → Receipt → Label, which are now visible.
  Person::key(VK_DOWN);
  Person::key(VK_DOWN);
  Person::settle();
  EXPECT_EQ(TreeView_GetSelection(tree_), label_);
  Person::key(VK_LEFT);  // to the parent
  Person::key(VK_LEFT);  // collapses it
  Person::settle();
  EXPECT_EQ(TreeView_GetSelection(tree_), printers_);
  // After the collapse, the item after Printers is Ports again.
  EXPECT_EQ(TreeView_GetNextItem(tree_, printers_, TVGN_NEXTVISIBLE), ports_);
}

// More rows than fit: a scroll bar appears, the keys keep the selection in view, the wheel scrolls, and
// clicks land on the rows shown.
TEST_F(TreeViewTest, RowsThatDoNotFitAreScrolledIntoView) {
  // Four rows fit in the 200-pixel height, so there is no scroll bar yet.
  EXPECT_FALSE(GetWindowLongW(tree_, GWL_STYLE) & WS_VSCROLL) << "four rows fit";
  HTREEITEM last = nullptr;
  // Thirty children go under Ports, which had none; until the expand they are hidden, so only the
  // expand can show the bar.
  for (int i = 0; i < 30; ++i) last = add(ports_, u"Port", 1);
  TreeView_Expand(tree_, ports_, TVE_EXPAND);
  EXPECT_TRUE(GetWindowLongW(tree_, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(tree_, SB_VERT, &info));
  // The scroll range is counted in rows, so 32 rows give nMax 32 − 1 = 31.
  EXPECT_EQ(info.nMax, 31) << "Printers (collapsed), Ports and its 30 ports: 32 rows";
  RECT rect{};
  // The check fails if the rectangle cannot be read or if the row lies wholly within 0..200.
  EXPECT_FALSE(TreeView_GetItemRect(tree_, last, &rect, TRUE) && rect.top >= 0 && rect.bottom <= 200)
      << "the last row is below the view";
  TreeView_SelectItem(tree_, ports_);
  SetFocus(tree_);
  // Thirty Downs starting at Ports step through its 30 children to `last`.
  for (int i = 0; i < 30; ++i) Person::key(VK_DOWN);
  Person::settle();
  EXPECT_EQ(TreeView_GetSelection(tree_), last);
  ASSERT_TRUE(TreeView_GetItemRect(tree_, last, &rect, TRUE));
  RECT client{};
  GetClientRect(tree_, &client);
  EXPECT_GE(rect.top, 0);
  EXPECT_LE(rect.bottom, client.bottom) << "the keys brought the selection into view";
  TVHITTESTINFO hit{};
  // Two pixels inside the label's left edge, at the row's middle, in client coordinates after
  // scrolling.
  hit.pt = POINT{rect.left + 2, (rect.top + rect.bottom) / 2};
  EXPECT_EQ(TreeView_HitTest(tree_, &hit), last) << "hit testing follows the scrolled rows";
  // The wheel delta sits in the high word of wParam; 10 × 120 is ten notches away from the user,
  // which is more than enough to reach the top.
  SendMessageW(tree_, WM_MOUSEWHEEL, MAKEWPARAM(0, 10 * 120), 0);
  ASSERT_TRUE(GetScrollInfo(tree_, SB_VERT, &info));
  EXPECT_EQ(info.nPos, 0) << "the wheel scrolls back to the top";
  ASSERT_TRUE(TreeView_GetItemRect(tree_, printers_, &rect, TRUE));
  // Back at scroll position 0, the first row starts at the top of the client area.
  EXPECT_EQ(rect.top, 0);
}

TEST_F(TreeViewTest, DeletingAnItemDeletesItsChildren) {
  // Label, a child of Printers, is selected so that the deletion removes the selection; clearing
  // `seen` drops the selection notifications.
  TreeView_SelectItem(tree_, label_);
  seen.clear();
  EXPECT_TRUE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(printers_)));
  // Deleting Printers takes Receipt and Label with it: 4 items become 1, leaving Ports.
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(TreeView_GetSelection(tree_), nullptr);
  // Only the number of notifications is checked, not their codes; describe lists them if the count
  // differs.
  EXPECT_EQ(seen.size(), 3u) << describe(seen);
  // The handle now refers to nothing, so a second delete fails.
  EXPECT_FALSE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(printers_))) << "already gone";
}

}  // namespace
}  // namespace vwin::comctl::testing
