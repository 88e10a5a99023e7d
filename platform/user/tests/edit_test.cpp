// Edits driven by the simulator: typing, ES_NUMBER refusing other characters with a beep, the text limit
// refusing characters past it with EN_MAXTEXT, EN_UPDATE / EN_CHANGE on every change (SetWindowText of a
// single-line edit included), Backspace and Delete, the selection, and typing through a subclassed filter.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "message_recorder.h"
#include "user_fixture.h"
#include "user_test_ids.h"

namespace vwin::user::testing {
namespace {

INT_PTR CALLBACK quiet_proc(HWND, UINT message, WPARAM, LPARAM) {
  // Nonzero only for WM_INITDIALOG, so the dialog manager sets first focus and handles every other
  // message.
  return message == WM_INITDIALOG;
}

class EditTest : public UserTest {
 protected:
  EditTest() {
    // A fresh, shown and settled dialog for every test.
    dialog_ = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_EDITS), nullptr, quiet_proc, 0);
    ShowWindow(dialog_, SW_SHOW);
    sim::settle();
  }
  HWND item(int id) const { return GetDlgItem(dialog_, id); }
  // WM_COMMAND expectations for one control, one per code, in the given order.
  std::vector<Expected> notifications(int id, std::initializer_list<WORD> codes) const {
    std::vector<Expected> expected;
    for (WORD code : codes) expected.push_back(command(id, code));
    return expected;
  }
  HWND dialog_ = nullptr;
};

// Records the parent's WM_COMMAND notifications by subclassing the dialog.
class DialogCommands {
 public:
  // Recording starts here and keeps only WM_COMMAND, so notifications sent before construction are
  // not seen.
  explicit DialogCommands(HWND dialog) {
    recorder_.watch(dialog);
    recorder_.only({WM_COMMAND});
  }
  MessageRecorder& recorder() { return recorder_; }

 private:
  MessageRecorder recorder_;
};

TEST_F(EditTest, NumberEditsRefuseOtherCharactersWithABeep) {
  // 'a' and '-' are refused, one beep each.
  sim::type_into(item(IDC_NUMBER), u"12a3-");
  EXPECT_EQ(text_of(item(IDC_NUMBER)), u"123");
  const auto events = logged_events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "beep: default"), 2);
}

TEST_F(EditTest, TheLimitRefusesTypedCharactersPastIt) {
  // EM_GETLIMITTEXT must give back the limit just set.
  SendMessageW(item(IDC_LIMITED), EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessageW(item(IDC_LIMITED), EM_GETLIMITTEXT, 0, 0), 3);
  DialogCommands commands(dialog_);
  sim::type_into(item(IDC_LIMITED), u"abcd");
  EXPECT_EQ(text_of(item(IDC_LIMITED)), u"abc");
  // Focus moves from IDC_NUMBER to IDC_LIMITED. Each of the three accepted characters then gives
  // EN_UPDATE followed by EN_CHANGE, and the refused fourth gives only EN_MAXTEXT.
  std::vector<Expected> expected{command(IDC_NUMBER, EN_KILLFOCUS), command(IDC_LIMITED, EN_SETFOCUS)};
  for (int i = 0; i < 3; ++i)
    for (const Expected& entry : notifications(IDC_LIMITED, {EN_UPDATE, EN_CHANGE})) expected.push_back(entry);
  expected.push_back(command(IDC_LIMITED, EN_MAXTEXT));
  EXPECT_TRUE(commands.recorder().matches(expected));
  // The limit holds only for typing. SetWindowText may go past it.
  SetWindowTextW(item(IDC_LIMITED), u"longer than the limit");
  EXPECT_EQ(text_of(item(IDC_LIMITED)), u"longer than the limit");
}

TEST_F(EditTest, SetWindowTextNotifiesSingleLineEditsOnly) {
  DialogCommands commands(dialog_);
  SetWindowTextW(item(IDC_LIMITED), u"one");
  SetDlgItemTextW(dialog_, IDC_NOTES, u"two\r\nlines");
  EXPECT_TRUE(commands.recorder().matches(notifications(IDC_LIMITED, {EN_UPDATE, EN_CHANGE})));
  EXPECT_EQ(SendMessageW(item(IDC_NOTES), EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(item(IDC_NOTES), EM_LINEINDEX, 1, 0), 5);
  EXPECT_EQ(SendMessageW(item(IDC_NOTES), EM_LINELENGTH, 5, 0), 5);
}

TEST_F(EditTest, BackspaceDeleteAndTheSelection) {
  HWND edit = item(IDC_LIMITED);
  SetWindowTextW(edit, u"hello");
  SetFocus(edit);
  // Caret after "he": Delete removes 'l' to give "helo". Backspace removes 'e' to give "hlo".
  // Shift+End selects from 1 to 3 ("lo"), and typing X replaces the selection.
  SendMessageW(edit, EM_SETSEL, 2, 2);
  sim::press(VK_DELETE);
  EXPECT_EQ(text_of(edit), u"helo");
  sim::press(VK_BACK);
  EXPECT_EQ(text_of(edit), u"hlo");
  sim::press(VK_END, {VK_SHIFT});
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 3u);
  sim::type(u"X");
  EXPECT_EQ(text_of(edit), u"hX");
  SendMessageW(edit, EM_SETSEL, 0, -1);
  // wparam TRUE makes the replacement undoable, so EM_UNDO restores "hX".
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"new"));
  EXPECT_EQ(text_of(edit), u"new");
  EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
  SendMessageW(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(text_of(edit), u"hX");
}

TEST_F(EditTest, ReadOnlyAndMultiLineEdits) {
  sim::type_into(item(IDC_READONLY), u"abc");
  EXPECT_EQ(text_of(item(IDC_READONLY)), u"");
  // A typed newline is stored as CR LF.
  sim::type_into(item(IDC_NOTES), u"first\nsecond");
  EXPECT_EQ(text_of(item(IDC_NOTES)), u"first\r\nsecond");
  EXPECT_TRUE(GetWindowLongW(item(IDC_NUMBER), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(GetWindowLongW(item(IDC_NUMBER), GWL_STYLE) & WS_BORDER);
}

// A filter in the manner of a hexadecimal command edit: it wants every key, takes hexadecimal digits and
// blanks, passes Backspace and Ctrl characters on, and turns a Tab into a move to the next control.
WNDPROC g_previous = nullptr;

LRESULT CALLBACK hex_filter(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Asking for all keys keeps Enter, Escape and Tab away from the dialog manager, so they reach
  // this filter as characters.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  if (message == WM_CHAR) {
    // Tab is checked by its key state before the hex test. The posted WM_NEXTDLGCTL moves focus to
    // the next tab stop once this handler has returned.
    if (GetKeyState(VK_TAB) & 0x8000) {
      PostMessageW(GetParent(hwnd), WM_NEXTDLGCTL, 0, 0);
      return 0;
    }
    const bool hex = (wparam >= '0' && wparam <= '9') || (wparam >= 'a' && wparam <= 'f') ||
                     (wparam >= 'A' && wparam <= 'F') || wparam == ' ';
    // Other characters, such as 'g', Enter and Escape, are dropped by returning 0, so the text
    // stays unchanged and the dialog does not close. Backspace and Ctrl combinations go on to the
    // edit.
    if (!hex && wparam != VK_BACK && !(GetKeyState(VK_CONTROL) & 0x8000)) return 0;
  }
  return CallWindowProcW(g_previous, hwnd, message, wparam, lparam);
}

TEST_F(EditTest, TypingGoesThroughASubclassedFilter) {
  HWND edit = item(IDC_LIMITED);
  // The previous procedure must be saved before any message reaches hex_filter, which forwards to
  // it.
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hex_filter)));
  sim::type_into(edit, u"1d 5g6");
  EXPECT_EQ(text_of(edit), u"1d 56");
  sim::press(VK_RETURN);
  sim::press(VK_ESCAPE);
  EXPECT_EQ(text_of(edit), u"1d 56");
  sim::press(VK_TAB);
  // IDC_NOTES is the tab stop after IDC_LIMITED.
  EXPECT_EQ(GetFocus(), item(IDC_NOTES));
}

TEST_F(EditTest, AnsiCallersGetAnsiText) {
  HWND edit = item(IDC_LIMITED);
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("na\xEFve"));
  // The ANSI byte 0xEF is stored as U+00EF.
  EXPECT_EQ(text_of(edit), u"na\u00EFve");
  char buffer[8]{};
  // The 8-byte buffer holds the 5 characters and the terminator, and the result counts only the
  // characters.
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(buffer)), 5);
  EXPECT_STREQ(buffer, "na\xEFve");
}

}  // namespace
}  // namespace vwin::user::testing
