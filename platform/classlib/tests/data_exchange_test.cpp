// Data exchange and validation as a person meets them: the dialog opens showing the members, what the
// person changes is stored on OK, and a value that does not fit is told and keeps the dialog open
// with the field focused until it is corrected.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "classlib_fixture.h"
#include "classlib_test_ids.h"
#include "commctrl.h"

namespace vwin::classlib::testing {
namespace {

namespace sim = vwin::user::sim;

// Each member starts at the value the dialog shows when it opens, and OK writes the controls back
// into it. With mode 1 the second button of the radio group (Advanced) is checked, and with tray 1
// the second list entry ("Lower") is selected.
class SettingsDlg : public CDialog {
 public:
  SettingsDlg() : CDialog(IDD_SETTINGS) {}
  int copies = 2;
  std::string name = "Receipt";
  double density = 1.5;
  int duplex = BST_CHECKED;
  int mode = 1;
  std::string paper = "A4";
  int tray = 1;
  DWORD address = MAKEIPADDRESS(192, 168, 1, 20);

 protected:
  // The tray names go in before the base call, because the first test reads the list's selection
  // right after opening and expects index 1 to be selected. An empty list would have no entry at
  // that index.
  BOOL OnInitDialog() override {
    for (const char* tray_name : {"Upper", "Lower", "Manual"})
      SendDlgItemMessageA(m_hWnd, IDC_TRAYS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tray_name));
    return CDialog::OnInitDialog();
  }
  // Each validation directly follows the exchange it checks, so it tests the value just read. When
  // saving fails, it is that field that gets the message and the focus. The ranges are: copies 1
  // to 99 ("100" and "-1" are refused), density 0.5 to 4.0, and name at most 8 characters. The
  // last also stops typing at 8, as the length test shows.
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_COPIES, copies);
    DDV_MinMaxInt(dx, copies, 1, 99);
    DDX_Text(dx, IDC_NAME, name);
    DDV_MaxChars(dx, name, 8);
    DDX_Text(dx, IDC_DENSITY, density);
    DDV_MinMaxDouble(dx, density, 0.5, 4.0);
    DDX_Check(dx, IDC_DUPLEX, duplex);
    // mode counts buttons from IDC_TYPICAL: 0 is Typical and 1 is Advanced.
    DDX_Radio(dx, IDC_TYPICAL, mode);
    DDX_CBString(dx, IDC_PAPER, paper);
    // tray is a zero-based list index: 0 Upper, 1 Lower, 2 Manual.
    DDX_LBIndex(dx, IDC_TRAYS, tray);
    // The address travels as one packed DWORD, built by MAKEIPADDRESS from its four parts.
    DDX_IPAddress(dx, IDC_ADDRESS, address);
  }
};

HWND item(const CDialog& dialog, int id) {
  return ::GetDlgItem(dialog.m_hWnd, id);
}

// Wraps the raw handle in a class-library window so its text comes back as a std::string.
std::string text_of(HWND hwnd) {
  return CWnd::FromHandle(hwnd)->GetWindowText();
}

// Clicks into the edit, removes its text with Backspace and types the new one.
void retype(HWND edit, std::u16string_view text) {
  sim::click(edit);
  // End puts the caret after the last character wherever the click landed, so each Backspace
  // removes one character.
  sim::press(VK_END);
  // The length is read once, before any key is pressed. For "Receipt" that gives seven Backspaces,
  // which empties the edit.
  for (int i = GetWindowTextLengthA(edit); i > 0; --i) sim::press(VK_BACK);
  sim::type(text);
}

class DataExchangeTest : public ClasslibTest {};

// The first step only reads what opening the dialog put into the controls. The second changes
// fields and clicks OK. Name and address are left as they were.
TEST_F(DataExchangeTest, ControlsShowTheMembersAndOkStoresWhatThePersonChanged) {
  SettingsDlg dialog;
  Steps steps({act([&] {
                 EXPECT_EQ(text_of(item(dialog, IDC_COPIES)), "2");
                 EXPECT_EQ(text_of(item(dialog, IDC_NAME)), "Receipt");
                 EXPECT_EQ(text_of(item(dialog, IDC_DENSITY)), "1.5");
                 EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, IDC_DUPLEX), BST_CHECKED);
                 EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, IDC_TYPICAL), BST_UNCHECKED);
                 EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, IDC_ADVANCED), BST_CHECKED);
                 EXPECT_EQ(SendDlgItemMessageA(dialog.m_hWnd, IDC_PAPER, CB_GETCURSEL, 0, 0), 1);
                 EXPECT_EQ(SendDlgItemMessageA(dialog.m_hWnd, IDC_TRAYS, LB_GETCURSEL, 0, 0), 1);
                 DWORD shown = 0;
                 SendDlgItemMessageA(dialog.m_hWnd, IDC_ADDRESS, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&shown));
                 EXPECT_EQ(shown, MAKEIPADDRESS(192, 168, 1, 20));
               }),
               act([&] {
                 // Both new values lie inside their ranges (12 within 1 to 99, 0.75 within 0.5 to
                 // 4.0), so OK closes the dialog without a message box.
                 retype(item(dialog, IDC_COPIES), u"12");
                 retype(item(dialog, IDC_DENSITY), u"0.75");
                 sim::set_checked(item(dialog, IDC_DUPLEX), BST_UNCHECKED);
                 sim::click(item(dialog, IDC_TYPICAL));
                 sim::select_item(item(dialog, IDC_PAPER), u"Receipt");
                 sim::select_item(item(dialog, IDC_TRAYS), 2);
                 sim::click(item(dialog, IDOK));
               })});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(dialog.copies, 12);
  EXPECT_EQ(dialog.density, 0.75);
  EXPECT_EQ(dialog.duplex, BST_UNCHECKED);
  EXPECT_EQ(dialog.mode, 0);
  EXPECT_EQ(dialog.paper, "Receipt");
  EXPECT_EQ(dialog.tray, 2);
  // Once DoModal returns, the dialog's window is gone while the object and its stored members
  // remain.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_TRUE(message_box_texts().empty());
}

TEST_F(DataExchangeTest, AWrongNumberIsToldAndTheFieldKeepsTheFocusUntilCorrected) {
  SettingsDlg dialog;
  HWND copies_edit = nullptr;
  // Checks what a refused OK leaves behind: the dialog still showing, focus in the copies edit
  // with all its text selected, and the expected text as the newest message box. start and end
  // begin at 9, so a selection query that does nothing fails the check.
  auto expect_refused = [&](const char* message) {
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
    EXPECT_EQ(GetFocus(), copies_edit);
    DWORD start = 9, end = 9;
    SendMessageA(copies_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthA(copies_edit)));
    ASSERT_FALSE(message_box_texts().empty());
    EXPECT_EQ(message_box_texts().back(), message);
  };
  Steps steps({act([&] {
                 copies_edit = item(dialog, IDC_COPIES);
                 retype(copies_edit, u"abc");
                 sim::click(item(dialog, IDOK));
               }),
               act([&] {
                 expect_refused("Please enter an integer.");
                 retype(copies_edit, u"0");
                 // Enter goes to the default button, so the second attempt takes the same OK path
                 // as a click.
                 sim::press(VK_RETURN);
               }),
               act([&] {
                 expect_refused("Please enter an integer between 1 and 99.");
                 retype(copies_edit, u"5");
                 sim::click(item(dialog, IDOK));
               })});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.copies, 5);
  const auto boxes = vwin::user::shown_message_boxes();
  // Exactly two boxes appear, for "abc" and "0"; the final "5" passes. The caption is the name
  // TestApp gives CWinApp.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, u"Classlib Test");
  EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(DataExchangeTest, NumbersAreReadWholeAndCheckedAgainstTheirRange) {
  struct Case {
    int field;
    std::u16string typed;
    const char* message;  // nullptr: accepted
    double stored;
  };
  // " 7 " shows that surrounding spaces are allowed. "7x" and "2,5" show that the whole text must
  // parse. "99999999999" overflows an int and counts as not an integer, not as out of range.
  // stored matters only for accepted cases.
  const Case cases[] = {
      {IDC_COPIES, u" 7 ", nullptr, 7},
      {IDC_COPIES, u"7x", "Please enter an integer.", 0},
      {IDC_COPIES, u"", "Please enter an integer.", 0},
      {IDC_COPIES, u"99999999999", "Please enter an integer.", 0},
      {IDC_COPIES, u"100", "Please enter an integer between 1 and 99.", 0},
      {IDC_COPIES, u"-1", "Please enter an integer between 1 and 99.", 0},
      {IDC_DENSITY, u"2.5", nullptr, 2.5},
      {IDC_DENSITY, u"2,5", "Please enter a number.", 0},
      {IDC_DENSITY, u"5", "Please enter a number between 0.5 and 4.", 0},
  };
  for (const Case& test : cases) {
    // Narrows each UTF-16 unit to one char, which is enough for these ASCII inputs.
    SCOPED_TRACE(std::string(test.typed.begin(), test.typed.end()));
    // Cleared for every case, so the later comparison sees only this case's box.
    vwin::user::clear_message_boxes();
    SettingsDlg dialog;
    // An accepted OK ends the dialog after the first step. The Escape step runs only when the
    // value was refused and the dialog is still open, which makes refused cases end with IDCANCEL.
    Steps steps({act([&] {
                   retype(item(dialog, test.field), test.typed);
                   sim::click(item(dialog, IDOK));
                 }),
                 act([&] { sim::press(VK_ESCAPE); })});
    const INT_PTR result = dialog.DoModal();
    if (!test.message) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(message_box_texts().empty());
      // copies is converted to double so one comparison covers both fields.
      EXPECT_EQ(test.field == IDC_COPIES ? dialog.copies : dialog.density, test.stored);
    } else {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(message_box_texts(), std::vector<std::string>{test.message});
    }
  }
}

TEST_F(DataExchangeTest, ALengthLimitStopsTypingAtTheLimit) {
  SettingsDlg dialog;
  Steps steps({act([&] {
    // "Receipt" is erased and ten letters are typed, but the edit keeps only the first eight.
    retype(item(dialog, IDC_NAME), u"ABCDEFGHIJ");
    EXPECT_EQ(text_of(item(dialog, IDC_NAME)), "ABCDEFGH");
    sim::click(item(dialog, IDOK));
  })});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "ABCDEFGH");
}

}  // namespace
}  // namespace vwin::classlib::testing
