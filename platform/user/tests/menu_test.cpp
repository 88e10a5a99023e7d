// Menus: MENU resources and templates, the calls that change a menu, shortcut menus tracked with
// TrackPopupMenu (the messages of the menu loop, the choice by the keyboard, cancelling), the right click
// that asks for one, and the system menu opened with Alt+Space; and the UI-script lines for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "automation/automation.h"
#include "errhandlingapi.h"
#include "message_recorder.h"
#include "user/popup_menu.h"
#include "user/thread_queue.h"
#include "user_fixture.h"
#include "user_test_ids.h"
#include "winerror.h"

namespace vwin::user::testing {
namespace {

// Set as the last error before each call so a case that expects it shows the call left the last
// error untouched.
constexpr DWORD kSentinel = 0xDEADBEEF;

// Reads an item's text by position into a 64-character buffer. The buffer starts zeroed, so a
// separator or a failed call gives an empty string.
std::u16string menu_text(HMENU menu, UINT position) {
  WCHAR text[64]{};
  GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

// Owns the menus its tests load, so each test can load the shortcut resource again without leaking
// it.
class MenuTest : public UserTest {
 protected:
  // Destroys only the top-level menus in owned_. Their submenus go with them, so the popups handed
  // out by shortcut() must not be destroyed separately.
  ~MenuTest() override {
    for (HMENU menu : owned_) DestroyMenu(menu);
  }
  // Loads the shortcut menu resource, keeps its top-level menu for the destructor, and returns its
  // first submenu, which is the popup the tests track.
  HMENU shortcut() {
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_SHORTCUT));
    owned_.push_back(menu);
    return GetSubMenu(menu, 0);
  }
  // Tracks the menu for `owner` while `steps` run inside its loop; TrackPopupMenu's result.
  BOOL track(HMENU menu, UINT flags, HWND owner, const std::function<void()>& steps) {
    // With TPM_RETURNCMD, the "BOOL" carries the chosen command id, for example IDM_OPEN, or 0
    // when nothing was chosen. Without that flag it is TrackPopupMenu's plain success value.
    return static_cast<BOOL>(
        run_modal([&] { return static_cast<INT_PTR>(TrackPopupMenu(menu, flags, 10, 10, 0, owner, nullptr)); },
                  [&] {
                    steps();
                    cancel_menu();  // a test that left the menu open does not hang
                  }));
  }
  // Top-level menus loaded by shortcut(), destroyed in reverse of nothing in particular, one
  // DestroyMenu each.
  std::vector<HMENU> owned_;
};

// Checks that the first four items keep their id, state and text. The fifth item opens a submenu,
// so it is checked by its submenu instead.
TEST_F(MenuTest, AMenuResourceKeepsItsItemsStatesAndSubmenus) {
  HMENU menu = shortcut();
  ASSERT_NE(menu, nullptr);
  struct Item {
    UINT id;
    UINT state;
    const char16_t* text;
  };
  const Item items[] = {{IDM_OPEN, MF_STRING, u"&Open"},
                        {IDM_PRINT, MF_CHECKED, u"&Print\tCtrl+P"},
                        {IDM_DELETE, MF_GRAYED, u"&Delete"},
                        {0, MF_SEPARATOR, u""}};
  // Four plain items plus the "Send to" submenu.
  ASSERT_EQ(GetMenuItemCount(menu), 5);
  for (UINT i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(i)), items[i].id);
    // MF_STRING is zero, so an unchecked, enabled string item reports state 0.
    EXPECT_EQ(GetMenuState(menu, i, MF_BYPOSITION), items[i].state);
    EXPECT_EQ(menu_text(menu, i), items[i].text);
  }
  // An item that opens a submenu has no command id, so GetMenuItemID reports -1 for it.
  EXPECT_EQ(GetMenuItemID(menu, 4), static_cast<UINT>(-1));
  HMENU send_to = GetSubMenu(menu, 4);
  ASSERT_NE(send_to, nullptr);
  EXPECT_EQ(menu_text(menu, 4), u"&Send to");
  EXPECT_EQ(GetMenuItemCount(send_to), 2);
  // Looked up by command inside the submenu, where the item is disabled but not grayed.
  EXPECT_EQ(GetMenuState(send_to, IDM_SEND_MAIL, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
  // Open is a command item, not a submenu, so it has no submenu to return.
  EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
}

TEST_F(MenuTest, LoadingFailsWithTheReason) {
  // Bytes handed to LoadMenuIndirectW as a template that the loader must refuse.
  const BYTE unknown_version[] = {2, 0, 0, 0, 0x80, 0, 1, 0, 'A', 0, 0, 0};
  struct Case {
    const char* name;
    std::function<HMENU()> call;
    DWORD error;
  };
  const Case cases[] = {
      {"no such resource", [] { return LoadMenuW(nullptr, MAKEINTRESOURCEW(999)); }, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"no template", [] { return LoadMenuIndirectW(nullptr); }, ERROR_INVALID_PARAMETER},
      {"a template of an unknown version", [&] { return LoadMenuIndirectW(unknown_version); }, ERROR_INVALID_PARAMETER},
  };
  // Each failing load must return nullptr and replace the sentinel with its own error code.
  for (const Case& test : cases) {
    SetLastError(kSentinel);
    EXPECT_EQ(test.call(), nullptr) << test.name;
    EXPECT_EQ(GetLastError(), test.error) << test.name;
  }
}

// Each case starts from a fresh menu with commands 1 and 2, then inserts command 9. A position
// past the end appends: with 2 items, position 7 gives {1, 2, 9}. A missing command fails and
// leaves the menu as it was.
TEST_F(MenuTest, InsertMenuPlacesTheItemBeforeItsPositionOrCommand) {
  struct Case {
    const char* name;
    UINT position;
    UINT flags;
    BOOL result;
    DWORD error;
    std::vector<UINT> ids;
  };
  const Case cases[] = {
      {"first position", 0, MF_BYPOSITION, TRUE, kSentinel, {9, 1, 2}},
      {"past the end", 7, MF_BYPOSITION, TRUE, kSentinel, {1, 2, 9}},
      {"before a command", 2, MF_BYCOMMAND, TRUE, kSentinel, {1, 9, 2}},
      {"a command that is not there", 5, MF_BYCOMMAND, FALSE, ERROR_MENU_ITEM_NOT_FOUND, {1, 2}},
  };
  for (const Case& test : cases) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"One");
    AppendMenuW(menu, MF_STRING, 2, u"Two");
    SetLastError(kSentinel);
    EXPECT_EQ(InsertMenuW(menu, test.position, test.flags | MF_STRING, 9, u"New"), test.result) << test.name;
    EXPECT_EQ(GetLastError(), test.error) << test.name;
    std::vector<UINT> ids;
    // Collects the ids in display order to compare with the case.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    EXPECT_EQ(ids, test.ids) << test.name;
    DestroyMenu(menu);
  }
  SetLastError(kSentinel);
  // A handle value that names no menu fails with ERROR_INVALID_MENU_HANDLE instead of being
  // treated as a menu.
  EXPECT_FALSE(InsertMenuW(reinterpret_cast<HMENU>(0x1234), 0, MF_BYPOSITION, 9, u"New"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(0x1234)));
}

TEST_F(MenuTest, TrackPopupMenuRefusesWhatItCannotShow) {
  HWND owner = create_top();
  HMENU menu = shortcut();
  SetLastError(kSentinel);
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x1234), 0, 0, 0, 0, owner, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  SetLastError(kSentinel);
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, reinterpret_cast<HWND>(0x1234), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // Starts as TRUE so the later EXPECT_FALSE passes only if the nested call really ran and failed.
  BOOL nested = TRUE;
  DWORD nested_error = 0;
  track(menu, TPM_RETURNCMD, owner, [&] {
    SetLastError(kSentinel);
    // A second TrackPopupMenu while this thread's menu loop is running fails with
    // ERROR_POPUP_ALREADY_ACTIVE. The outer menu is then dismissed so track returns.
    nested = TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr);
    nested_error = GetLastError();
    sim::dismiss_menu();
  });
  EXPECT_FALSE(nested);
  EXPECT_EQ(nested_error, static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));
}

TEST_F(MenuTest, TheMenuLoopTellsTheOwnerAndPostsTheChosenCommand) {
  HWND owner = create_top();
  HMENU menu = shortcut();
  MessageRecorder recorder;
  recorder.watch(owner);
  recorder.only({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP, WM_COMMAND});
  // Without TPM_RETURNCMD, a choice makes TrackPopupMenu return TRUE, and the command is posted
  // rather than returned.
  EXPECT_TRUE(track(menu, TPM_RIGHTBUTTON, owner, [] { EXPECT_TRUE(sim::choose_menu_item(u"Print")); }));
  // The highlight moves from Open to Print, and the checked state shows in the high word. The
  // closing WM_MENUSELECT carries 0xFFFF flags and a zero lParam. The loop is entered and left
  // with wParam TRUE.
  EXPECT_TRUE(recorder.matches({{WM_ENTERMENULOOP, kWparam, TRUE},
                                {WM_INITMENU, kWparam, reinterpret_cast<WPARAM>(menu)},
                                {WM_INITMENUPOPUP, kWparam | kLparam, reinterpret_cast<WPARAM>(menu), 0},
                                {WM_MENUSELECT, kWparam, MAKEWPARAM(IDM_OPEN, MF_HILITE)},
                                {WM_MENUSELECT, kWparam, MAKEWPARAM(IDM_PRINT, MF_HILITE | MF_CHECKED)},
                                {WM_MENUSELECT, kWparam | kLparam, MAKEWPARAM(0, 0xFFFF), 0},
                                {WM_EXITMENULOOP, kWparam, TRUE}},
                               owner));
  // WM_COMMAND is posted, so it reaches the owner only once pending messages are processed by
  // settle(). Clearing first leaves it as the only record.
  recorder.clear();
  sim::settle();
  EXPECT_TRUE(recorder.matches({{WM_COMMAND, kWparam | kLparam, MAKEWPARAM(IDM_PRINT, 0), 0}}, owner));
}

TEST_F(MenuTest, TheChoiceIsMadeByKeysOrCancelled) {
  HWND owner = create_top();
  HMENU menu = shortcut();
  struct Case {
    const char* name;
    UINT flags;
    std::function<void()> person;
    BOOL result;
  };
  // With TPM_RETURNCMD the chosen id is the result, so "a submenu's item" returns IDM_SEND_PRINTER
  // and every cancelled case returns 0. Only the last case, without TPM_RETURNCMD, returns TRUE
  // after Escape.
  const Case cases[] = {
      {"an item", TPM_RETURNCMD, [] { EXPECT_TRUE(sim::choose_menu_item(u"Open")); }, IDM_OPEN},
      {"a submenu's item", TPM_RETURNCMD, [] { EXPECT_TRUE(sim::choose_menu_item(u"Send to>Printer")); },
       IDM_SEND_PRINTER},
      {"a mnemonic letter", TPM_RETURNCMD, [] { sim::type(u"p"); }, IDM_PRINT},
      {"a grayed item cannot be chosen", TPM_RETURNCMD,
       [] {
         // A grayed item can be reached neither by name nor by its mnemonic, so the menu stays
         // open until it is dismissed.
         EXPECT_FALSE(sim::choose_menu_item(u"Delete"));
         sim::type(u"d");
         sim::dismiss_menu();
       },
       0},
      {"Escape", TPM_RETURNCMD, [] { sim::press(VK_ESCAPE); }, 0},
      {"a click outside", TPM_RETURNCMD, [&] { sim::click(owner); }, 0},
      {"Escape without TPM_RETURNCMD", 0, [] { sim::press(VK_ESCAPE); }, TRUE},
  };
  for (const Case& test : cases) {
    MessageRecorder recorder;
    recorder.watch(owner);
    recorder.only({WM_COMMAND});
    EXPECT_EQ(track(menu, test.flags, owner, test.person), test.result) << test.name;
    sim::settle();
    // No case posts WM_COMMAND: a returned command replaces the posted one, and a cancel posts
    // nothing.
    EXPECT_TRUE(recorder.of(owner).empty()) << test.name;
  }
}

TEST_F(MenuTest, WithoutNotificationsTheOwnerHearsOnlyTheCommand) {
  HWND owner = create_top();
  HMENU menu = shortcut();
  MessageRecorder recorder;
  recorder.watch(owner);
  recorder.only({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP, WM_COMMAND});
  // TPM_NONOTIFY suppresses the loop's notifications, so of the watched messages only the posted
  // WM_COMMAND for Open reaches the owner.
  track(menu, TPM_NONOTIFY, owner, [] { sim::choose_menu_item(u"Open"); });
  sim::settle();
  EXPECT_TRUE(recorder.matches({{WM_COMMAND, kWparam, MAKEWPARAM(IDM_OPEN, 0)}}, owner));
}

// The child's default handling passes WM_CONTEXTMENU up to its parent. Both copies keep the child
// as wParam and the click point as lParam.
TEST_F(MenuTest, ARightClickAsksForTheShortcutMenuAtTheClick) {
  HWND top = create_top();
  HWND child = create_child(top, 7, plain_class());
  MessageRecorder recorder;
  recorder.watch(top);
  recorder.watch(child);
  recorder.only({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU});
  const POINT point = sim::center_of(child);
  sim::right_click(child);
  const LPARAM at = MAKELPARAM(point.x, point.y);
  // The button messages are matched only by message and window. Their coordinates are not checked.
  EXPECT_TRUE(recorder.matches({{WM_RBUTTONDOWN, kAny, 0, 0, child},
                                {WM_RBUTTONUP, kAny, 0, 0, child},
                                {WM_CONTEXTMENU, kWparam | kLparam, reinterpret_cast<WPARAM>(child), at, child},
                                {WM_CONTEXTMENU, kWparam | kLparam, reinterpret_cast<WPARAM>(child), at, top}}));
}

// Extends the system menu with a separator and a command 16, then picks that command through
// Alt+Space.
TEST_F(MenuTest, AltSpaceOpensTheSystemMenuAndTheChoiceArrivesAsASystemCommand) {
  HWND top = create_top();
  HMENU system = GetSystemMenu(top, FALSE);
  AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(system, MF_STRING, 16, u"&About...");
  MessageRecorder recorder;
  recorder.watch(top);
  recorder.only({WM_SYSCOMMAND, WM_INITMENUPOPUP});
  EXPECT_TRUE(sim::choose_system_menu_item(top, u"About..."));
  // The keyboard opening arrives as SC_KEYMENU with the space character in lParam. The popup's
  // initialisation has TRUE in lParam's high word, marking it as the system menu. The choice comes
  // back as WM_SYSCOMMAND 16.
  EXPECT_TRUE(
      recorder.matches({{WM_SYSCOMMAND, kWparam | kLparam, SC_KEYMENU, u' '},
                        {WM_INITMENUPOPUP, kWparam | kLparam, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE)},
                        {WM_SYSCOMMAND, kWparam, 16}},
                       top));
  // Asking for an item the menu does not have reports false and leaves the window alive. Choosing
  // Close ends the window.
  EXPECT_FALSE(sim::choose_system_menu_item(top, u"Nothing like this"));
  EXPECT_TRUE(IsWindow(top));
  EXPECT_TRUE(sim::choose_system_menu_item(top, u"Close"));
  EXPECT_FALSE(IsWindow(top));
}

// Ends the dialog on OK or Cancel with that id. Returning FALSE for every other message leaves it
// to the dialog manager's default handling.
INT_PTR CALLBACK plain_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL))
    EndDialog(dialog, LOWORD(wparam));
  return message == WM_INITDIALOG || message == WM_COMMAND;
}

// Runs the script inside a dialog of the test resources; how it ended.
ScriptOutcome run_script(const std::string& text, const std::filesystem::path& folder, int dialog_id, DLGPROC proc) {
  // Parses the script under the name "menu.script", which outcome messages use as their file name.
  // A parse failure is reported and skips the run.
  std::string error;
  auto script = parse_ui_script(text, "menu.script", folder, error);
  EXPECT_TRUE(script) << error;
  ScriptOutcome outcome{false, "not run"};
  if (!script) return outcome;
  // The script has to be started before DialogBoxParamW, which blocks. When the script ends, the
  // callback stores the outcome and ends every dialog with -2, so the modal call returns.
  start_ui_script(std::move(*script), [&](const ScriptOutcome& ended) {
    outcome = ended;
    end_all_dialogs(-2);
  });
  DialogBoxParamW(nullptr, MAKEINTRESOURCEW(dialog_id), nullptr, proc, 0);
  // A finished script must not leave a shortcut menu showing.
  EXPECT_FALSE(shown_menu());
  return outcome;
}

TEST_F(MenuTest, AnEditOffersItsOwnMenuWithTheItemsItsStateAllows) {
  const ScriptOutcome outcome = run_script(
      "window \"Edits\"\n"
      "type 1011 \"hello\"\n"
      "rightclick 1011\n"
      "menu \"Select All\"\n"
      "rightclick 1011\n"
      "menu \"Copy\"\n"
      "rightclick 1011\n"
      "menu \"Delete\"\n"
      "expect text 1011 \"\"\n"
      "rightclick 1011\n"
      "menu \"Paste\"\n"
      "rightclick 1011\n"
      "menu \"Paste\"\n"
      "expect text 1011 \"hellohello\"\n"
      "rightclick 1011\n"
      "menu \"Undo\"\n"
      "expect text 1011 \"hello\"\n"
      "rightclick 1013\n"
      "menu \"Paste\"\n",
      machine_.root(), IDD_EDITS, plain_dialog_proc);
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.message, "menu.script:19: no open menu with a usable item \"Paste\"");
}

// A dialog whose edit offers the shortcut menu; the chosen command's text goes into the edit.
INT_PTR CALLBACK shortcut_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Returning TRUE from WM_INITDIALOG lets the dialog manager set the default focus.
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CONTEXTMENU) {
    // Loads a fresh copy for each right click and destroys it once tracking returns. Only the
    // first submenu is tracked.
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_SHORTCUT));
    // The click point comes in lParam as screen coordinates, which is what TrackPopupMenu expects.
    // Without TPM_RETURNCMD, the choice comes back later as a WM_COMMAND to the dialog.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), 0, dialog,
                   nullptr);
    DestroyMenu(menu);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wparam) == IDM_OPEN) SetDlgItemTextW(dialog, IDC_NAME, u"opened");
  if (LOWORD(wparam) == IDM_SEND_PRINTER) SetDlgItemTextW(dialog, IDC_NAME, u"sent");
  // Every WM_COMMAND counts as handled, including ids this dialog ignores.
  if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
  return TRUE;
}

TEST_F(MenuTest, ScriptLinesRightClickAndChooseInTheOpenMenu) {
  // After "menu cancel" the edit text must still be "sent", because a cancelled menu sends no
  // command. Closing through the system menu removes the dialog, which ends the script.
  const ScriptOutcome outcome = run_script(
      "window \"Navigation\"\n"
      "rightclick at 150 5\n"
      "menu \"Send to>Printer\"\n"
      "expect text 1001 \"sent\"\n"
      "rightclick at 150 5\n"
      "menu cancel\n"
      "expect text 1001 \"sent\"\n"
      "sysmenu \"Close\"\n"
      "expect no window \"Navigation\"\n",
      machine_.root(), IDD_NAVIGATION, shortcut_proc);
  EXPECT_TRUE(outcome.passed) << outcome.message;
}

}  // namespace
}  // namespace vwin::user::testing
