// Menus through the class library: a derived edit, attached by data exchange, opens its shortcut menu
// from a menu resource on a right click and handles the chosen command; the dialog's system menu gets
// an About item whose command opens the About box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "automation/automation.h"
#include "classlib_fixture.h"
#include "classlib_test_ids.h"

namespace vwin::classlib::testing {
namespace {

namespace sim = vwin::user::sim;

// An edit with a shortcut menu of its own and a filter that refuses digits.
class MenuEdit : public CEdit {
 public:
  // Records, in order of arrival, the command ids OnEditCommand received.
  std::vector<UINT> commands;

 protected:
  // TrackPopupMenu gets this edit as its owner, so the chosen command reaches the edit's own
  // command range. If the resource fails to load, the base menu handles the click instead.
  void OnContextMenu(CWnd*, CPoint point) override {
    CMenu menu;
    if (!menu.LoadMenu(IDR_EDIT_MENU)) return CEdit::OnContextMenu(nullptr, point);
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  void OnChar(UINT character, UINT repeat, UINT flags) override {
    // The value is checked to be below 128 before std::isdigit, keeping the argument inside the
    // range isdigit accepts. A refused digit costs one beep and is not inserted, so typing "a1b"
    // leaves "ab".
    if (character < 128 && std::isdigit(static_cast<int>(character))) {
      MessageBeep(MB_OK);
      return;
    }
    CEdit::OnChar(character, repeat, flags);
  }
  void DeclareMessages(CMessageMap& on) override {
    CEdit::DeclareMessages(on);
    // Every id from ID_EDIT_COPY to ID_EDIT_CLEAR is recorded, but only Select All and Clear
    // change the edit.
    on.CommandRange(0, ID_EDIT_COPY, ID_EDIT_CLEAR, &MenuEdit::OnEditCommand);
  }

 private:
  void OnEditCommand(UINT id) {
    commands.push_back(id);
    if (id == ID_EDIT_SELECT_ALL) SetSel(0, -1);
    if (id == ID_EDIT_CLEAR) SetWindowText("");
  }
};

class EditDlg : public CDialog {
 public:
  EditDlg() : CDialog(IDD_WORKER) {}
  MenuEdit text;
  bool about_shown = false;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_TEXT, text); }
  // The edit starts with "hello world" (11 characters), which is why Select All selects 0 to 11.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    text.SetWindowText("hello world");
    // FALSE gets the window's own system menu so the added items show in it. The separator and
    // About end up as the last two items, as the second test checks.
    CMenu* system = GetSystemMenu(FALSE);
    system->AppendMenu(MF_SEPARATOR);
    system->AppendMenu(MF_STRING, IDM_ABOUT, "&About Classlib Test...");
    return TRUE;
  }
  void OnSysCommand(UINT id, LPARAM lparam) override {
    // The low four bits of a system command id are masked off before the compare, so IDM_ABOUT
    // matches only if its own low four bits are zero.
    if ((id & 0xFFF0) != IDM_ABOUT) return CDialog::OnSysCommand(id, lparam);
    // The About box has this dialog as its parent. While it is open the dialog is disabled, and it
    // is enabled again once the box closes.
    CDialog about(IDD_ABOUT, this);
    about.DoModal();
  }
};

std::pair<int, int> selection(CEdit& edit) {
  int start = -1, end = -1;
  edit.GetSel(start, end);
  return {start, end};
}

class MenusTest : public ClasslibTest {};

TEST_F(MenusTest, ARightClickOpensTheEditsMenuAndTheChosenCommandReachesIt) {
  EditDlg dialog;
  // Each menu action is a separate step, since the menu opened by a right click is handled the
  // next time the loop waits.
  Steps steps({act([&] { sim::right_click(dialog.text.m_hWnd); }),
               act([&] { EXPECT_TRUE(sim::choose_menu_item(u"Select All")); }), act([&] {
                 EXPECT_EQ(selection(dialog.text), std::make_pair(0, 11));
                 sim::right_click(dialog.text.m_hWnd);
               }),
               act([&] {
                 // Paste is greyed, so choosing it fails and the menu must be dismissed
                 // explicitly.
                 EXPECT_FALSE(sim::choose_menu_item(u"Paste"));  // grayed
                 EXPECT_TRUE(sim::dismiss_menu());
               }),
               act([&] { sim::right_click(dialog.text.m_hWnd); }),
               act([&] { EXPECT_TRUE(sim::choose_menu_item(u"More>Clear")); }), act([&] {
                 EXPECT_EQ(dialog.text.GetWindowText(), "");
                 sim::type_into(dialog.text.m_hWnd, u"a1b");
                 EXPECT_EQ(dialog.text.GetWindowText(), "ab");
                 sim::press(VK_ESCAPE);
               })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(dialog.text.commands, (std::vector<UINT>{ID_EDIT_SELECT_ALL, ID_EDIT_CLEAR}));
  const auto events = vwin::user::logged_events();
  // One beep is expected, for the single digit in "a1b".
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const std::string& line) { return line.find("beep") != std::string::npos; }),
            1);
}

TEST_F(MenusTest, TheSystemMenusAboutItemOpensTheAboutBoxOverTheDisabledDialog) {
  EditDlg dialog;
  Steps steps({act([&] {
                 CMenu* system = dialog.GetSystemMenu(FALSE);
                 const int count = static_cast<int>(system->GetMenuItemCount());
                 // The separator sits at count-2 and About at count-1, the two items OnInitDialog
                 // appended.
                 EXPECT_EQ(GetMenuState(*system, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR,
                           static_cast<UINT>(MF_SEPARATOR));
                 EXPECT_EQ(GetMenuItemID(*system, count - 1), static_cast<UINT>(IDM_ABOUT));
                 EXPECT_TRUE(sim::choose_system_menu_item(dialog.m_hWnd, u"About Classlib Test..."));
               }),
               act([&] {
                 EXPECT_EQ(active_title(), "About");
                 EXPECT_FALSE(IsWindowEnabled(dialog.m_hWnd));
                 sim::press(VK_RETURN);
               }),
               act([&] {
                 // After Enter closes the About box, the dialog is active again.
                 EXPECT_EQ(active_title(), "Remove");
                 EXPECT_TRUE(IsWindowEnabled(dialog.m_hWnd));
                 EXPECT_TRUE(sim::choose_system_menu_item(dialog.m_hWnd, u"Close"));
               })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(steps.finished());
}

}  // namespace
}  // namespace vwin::classlib::testing
