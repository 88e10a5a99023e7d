// Dialogs from the test resources: creation (font, controls in dialog units, WM_INITDIALOG and the first
// focus), keyboard navigation through the dialog manager, the default button, modal loops, item helpers.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "message_recorder.h"
#include "user_fixture.h"
#include "user_test_ids.h"

namespace vwin::user::testing {
namespace {

// What logging_proc saw. Each test starts from an empty log.
struct DialogLog {
  // Only WM_SETFONT and WM_INITDIALOG, in arrival order.
  std::vector<UINT> messages;
  // The wparam of each BN_CLICKED WM_COMMAND and of system command 16.
  std::vector<WPARAM> commands;
  // The wparam of WM_INITDIALOG, the control the dialog manager offers for first focus.
  WPARAM init_focus = 0;
};

DialogLog& dialog_log() {
  static DialogLog log;
  return log;
}

INT_PTR CALLBACK logging_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  auto& log = dialog_log();
  // The low four bits of a system command are reserved by the system, so they are masked off. Only
  // the item with id 16 added in SystemMenuItemsArriveAsSystemCommands is caught, and TRUE keeps
  // it from default handling.
  if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == 16) {
    log.commands.push_back(wparam);
    return TRUE;
  }
  if (message == WM_SETFONT || message == WM_INITDIALOG) log.messages.push_back(message);
  if (message == WM_INITDIALOG) log.init_focus = wparam;
  if (message == WM_COMMAND) {
    // BN_CLICKED is zero, so an Enter or Escape command from the dialog manager is logged too.
    // IDOK and IDCANCEL end the dialog whatever their notification code.
    if (HIWORD(wparam) == BN_CLICKED) log.commands.push_back(wparam);
    if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  // TRUE for WM_INITDIALOG lets the dialog manager focus the control given in wparam. FALSE leaves
  // every other message to default handling.
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

class DialogTest : public UserTest {
 protected:
  DialogTest() { dialog_log() = DialogLog{}; }
  // A modeless dialog, shown and settled so focus and activation are in place before the test
  // checks them.
  HWND open_navigation() {
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_NAVIGATION), nullptr, logging_proc, 0);
    ShowWindow(dialog, SW_SHOW);
    sim::settle();
    return dialog;
  }
};

TEST_F(DialogTest, CreationSetsTheFontThenInitialisesAndFocusesTheFirstTabStop) {
  HWND dialog = open_navigation();
  ASSERT_NE(dialog, nullptr);
  // The font must arrive before WM_INITDIALOG, and exactly once each.
  EXPECT_EQ(dialog_log().messages, (std::vector<UINT>{WM_SETFONT, WM_INITDIALOG}));
  HWND edit = GetDlgItem(dialog, IDC_NAME);
  EXPECT_EQ(dialog_log().init_focus, reinterpret_cast<WPARAM>(edit));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetActiveWindow(), dialog);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  EXPECT_NE(font, nullptr);
  // The controls share the dialog's font handle.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), font);
}

// Dialog units follow the template font's base units: average width of the alphabet, character height.
TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
  HWND dialog = open_navigation();
  HDC hdc = GetDC(dialog);
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(hdc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(hdc, &metrics);
  ReleaseDC(dialog, hdc);
  // size.cx / 26 is twice the average letter width, and +1 then / 2 rounds it half up. For
  // example, 286 / 26 = 11 and (11 + 1) / 2 = 6.
  const int base_x = (size.cx / 26 + 1) / 2, base_y = metrics.tmHeight;
  RECT expected{40, 7, 140, 21};
  ASSERT_TRUE(MapDialogRect(dialog, &expected));
  // Horizontal units are quarters of base_x, rounded. With base_x 6, (40 * 6 + 2) / 4 = 60.
  // Vertically, eighths of base_y: with base_y 13, (21 * 13 + 4) / 8 = 34.
  EXPECT_EQ(expected.left, (40 * base_x + 2) / 4);
  EXPECT_EQ(expected.bottom, (21 * base_y + 4) / 8);
  RECT actual{};
  GetWindowRect(GetDlgItem(dialog, IDC_NAME), &actual);
  // Converts both corners from screen to dialog client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
  RECT client{};
  GetClientRect(dialog, &client);
  // The template's 200 x 150 dialog units must map exactly to the client area.
  RECT whole{0, 0, 200, 150};
  MapDialogRect(dialog, &whole);
  EXPECT_EQ(client.right, whole.right);
  EXPECT_EQ(client.bottom, whole.bottom);
}

TEST_F(DialogTest, TabAndShiftTabFollowTheTabStopsAndWrapAround) {
  ASSERT_NE(open_navigation(), nullptr);
  // Focus starts on IDC_NAME. Only one radio button of the group is a tab stop, and after IDCANCEL
  // the order wraps back to IDC_NAME.
  const int forward[] = {IDC_FIRST_RADIO, IDC_CHECK, IDC_COLOR, IDC_ITEMS, IDOK, IDCANCEL, IDC_NAME};
  for (int id : forward) {
    sim::press(VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  // Shift+Tab from IDC_NAME wraps backwards to the last tab stop.
  sim::press(VK_TAB, {VK_SHIFT});
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
  sim::press(VK_TAB, {VK_SHIFT});
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
}

TEST_F(DialogTest, ArrowsMoveThroughARadioGroupCheckingAutomaticButtons) {
  HWND dialog = open_navigation();
  // Clicking an automatic radio button checks it.
  sim::click(GetDlgItem(dialog, IDC_FIRST_RADIO));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FIRST_RADIO), BST_CHECKED);
  sim::press(VK_DOWN);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_SECOND_RADIO);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SECOND_RADIO), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FIRST_RADIO), BST_UNCHECKED);
  // Two more presses go to the third radio button and then wrap to the first, so the group holds
  // three buttons.
  sim::press(VK_DOWN);
  sim::press(VK_DOWN);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_FIRST_RADIO);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FIRST_RADIO), BST_CHECKED);
  // The checked radio button is the group's tab stop.
  EXPECT_TRUE(GetWindowLongW(GetDlgItem(dialog, IDC_FIRST_RADIO), GWL_STYLE) & WS_TABSTOP);
  // The unchecked buttons lose WS_TABSTOP.
  EXPECT_FALSE(GetWindowLongW(GetDlgItem(dialog, IDC_THIRD_RADIO), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  struct Case {
    const char* name;
    int focus;
    UINT key;
    int command;
  };
  const Case cases[] = {
      {"Enter in the edit", IDC_NAME, VK_RETURN, IDOK},
      {"Escape in the edit", IDC_NAME, VK_ESCAPE, IDCANCEL},
      {"Enter on the Cancel button", IDCANCEL, VK_RETURN, IDCANCEL},
      {"Enter on the check box", IDC_CHECK, VK_RETURN, IDOK},
  };
  for (const Case& test : cases) {
    dialog_log() = DialogLog{};
    HWND dialog = open_navigation();
    // DC_HASDEFID in the high word marks IDOK in the low word as the default button.
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID)) << test.name;
    // With lparam TRUE, wparam is the handle of the control to focus.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, test.focus)), TRUE);
    // Enter on a push button presses that button. Anywhere else it presses the default IDOK, and
    // Escape gives IDCANCEL. Each case must produce exactly one command.
    sim::press(test.key);
    // An ASSERT failing here ends the whole test, not just this case.
    ASSERT_EQ(dialog_log().commands.size(), 1u) << test.name;
    EXPECT_EQ(LOWORD(dialog_log().commands[0]), test.command) << test.name;
    DestroyWindow(dialog);
  }
}

TEST_F(DialogTest, FocusOnAPushButtonMakesItTheVisibleDefault) {
  HWND dialog = open_navigation();
  HWND ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
  // Focusing a push button moves the default style onto it and off IDOK.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
  EXPECT_EQ(GetWindowLongW(cancel, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  // Focusing a control that is not a push button gives the default style back to IDOK.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_NAME)), TRUE);
  EXPECT_EQ(GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongW(cancel, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(DialogTest, MnemonicsFocusOrClickTheirControl) {
  HWND dialog = open_navigation();
  // A mnemonic on a radio button both focuses and clicks it, so it ends up checked. On N, only
  // focus moves to the edit.
  sim::press('E', {VK_MENU});
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_SECOND_RADIO);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SECOND_RADIO), BST_CHECKED);
  sim::press('N', {VK_MENU});
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerUntilItEnds) {
  HWND owner = create_top(u"Owner");
  bool owner_enabled_meanwhile = true;
  HWND seen = nullptr;
  const INT_PTR result =
      run_modal([&] { return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_NAVIGATION), owner, logging_proc, 0); },
                [&] {
                  seen = GetActiveWindow();
                  owner_enabled_meanwhile = IsWindowEnabled(owner);
                  // The click reaches logging_proc as IDCANCEL, which calls EndDialog. That value
                  // is the result.
                  sim::click(GetDlgItem(seen, IDCANCEL));
                });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(owner_enabled_meanwhile);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // After it ends, the dialog is destroyed, its owner is enabled again, and activation returns to
  // the owner.
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, BadOwnerOrTemplate) {
  // A handle that names no window.
  const HWND bogus = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x0BAD0));
  // A bad owner gives 0, and a template id with no resource gives -1.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_NAVIGATION), bogus, logging_proc, 0), 0);
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, logging_proc, 0), -1);
}

TEST_F(DialogTest, IndirectTemplatesAndTheCloseCommand) {
  // DLGTEMPLATE must start on a DWORD boundary. Zero menu and class words mean no menu and the
  // standard dialog class. The title is stored as WORDs with a terminator.
  struct alignas(4) Template {
    DLGTEMPLATE dialog;
    WORD menu, window_class, title[4];
  } in_memory{{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 10, 10, 100, 50}, 0, 0, {u'T', u'm', u'p', 0}};
  const INT_PTR result =
      run_modal([&] { return DialogBoxIndirectParamW(nullptr, &in_memory.dialog, nullptr, logging_proc, 0); },
                [&] {
                  EXPECT_EQ(text_of(GetActiveWindow()), u"Tmp");
                  // The dialog manager turns WM_CLOSE into an IDCANCEL command, which logging_proc
                  // ends the dialog with.
                  SendMessageW(GetActiveWindow(), WM_CLOSE, 0, 0);
                  sim::settle();
                });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, ItemHelpers) {
  HWND dialog = open_navigation();
  // -42 goes in as a UINT. With bSigned TRUE it is written as "-42".
  EXPECT_TRUE(SetDlgItemInt(dialog, IDC_NAME, static_cast<UINT>(-42), TRUE));
  BOOL translated = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, IDC_NAME, &translated, TRUE)), -42);
  EXPECT_TRUE(translated);
  // An unsigned parse of "-42" fails, giving 0 with translated set to FALSE.
  EXPECT_EQ(GetDlgItemInt(dialog, IDC_NAME, &translated, FALSE), 0u);
  EXPECT_FALSE(translated);
  // The blanks around the number are tolerated. The text keeps all four characters, as the length
  // check below shows.
  SetDlgItemTextA(dialog, IDC_NAME, " 17 ");
  EXPECT_EQ(GetDlgItemInt(dialog, IDC_NAME, &translated, FALSE), 17u);
  char text[16]{};
  EXPECT_EQ(GetDlgItemTextA(dialog, IDC_NAME, text, 16), 4u);
  // Checks the last button of the range and clears the others.
  EXPECT_TRUE(CheckRadioButton(dialog, IDC_FIRST_RADIO, IDC_THIRD_RADIO, IDC_THIRD_RADIO));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_THIRD_RADIO), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FIRST_RADIO), BST_UNCHECKED);
  EXPECT_TRUE(CheckDlgButton(dialog, IDC_CHECK, BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_CHECK, BM_GETCHECK, 0, 0), BST_CHECKED);
  // wparam 0 and lparam 0 move focus to the next tab stop after IDC_NAME. That is the now-checked
  // third radio button, because the checked button is the group's tab stop. It is posted, so
  // settle delivers it.
  PostMessageW(dialog, WM_NEXTDLGCTL, 0, 0);
  sim::settle();
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_THIRD_RADIO);
}

TEST_F(DialogTest, SystemMenuItemsArriveAsSystemCommands) {
  HWND dialog = open_navigation();
  HMENU menu = GetSystemMenu(dialog, FALSE);
  ASSERT_NE(menu, nullptr);
  // Counted first, so the separator and the new item add exactly 2.
  const int standard_items = GetMenuItemCount(menu);
  EXPECT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 16, "&About Navigation..."));
  EXPECT_EQ(GetMenuItemCount(menu), standard_items + 2);
  EXPECT_TRUE(sim::choose_system_menu_item(dialog, u"About Navigation..."));
  EXPECT_EQ(dialog_log().commands, (std::vector<WPARAM>{16}));
  // Close arrives as an IDCANCEL command with the BN_CLICKED code, so it is logged last.
  EXPECT_TRUE(sim::choose_system_menu_item(dialog, u"Close"));
  EXPECT_EQ(LOWORD(dialog_log().commands.back()), IDCANCEL);
}

}  // namespace
}  // namespace vwin::user::testing
