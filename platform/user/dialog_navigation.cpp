// Keyboard navigation in dialogs: GetNextDlgTabItem, GetNextDlgGroupItem, and IsDialogMessage (Tab and
// Shift+Tab over WS_TABSTOP controls, arrows inside a group, Enter for the default button, Escape for
// Cancel, mnemonics, all as the controls' WM_GETDLGCODE answers allow).
#include <algorithm>
#include <vector>

#include "base/base.h"
#include "user/dialog.h"
#include "user/dialog_focus.h"
#include "user/messages.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_text.h"

namespace vwin::user {
namespace {

DWORD style_of(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}
DWORD ex_style_of(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
}

// Checks only the window's own visibility and disabled bits, not those of its parents.
bool usable(HWND hwnd) {
  const DWORD style = style_of(hwnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's controls in Z order; a child with WS_EX_CONTROLPARENT stands for its own controls.
void collect_controls(HWND parent, std::vector<HWND>& out) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // A control parent that is hidden or disabled is listed as a single entry instead of being
    // expanded.
    if ((ex_style_of(child) & WS_EX_CONTROLPARENT) && usable(child))
      collect_controls(child, out);
    else
      out.push_back(child);
  }
}

std::vector<HWND> controls_of(HWND dlg) {
  std::vector<HWND> controls;
  collect_controls(dlg, controls);
  return controls;
}

// Walks the list from `start` (exclusive) in one direction with wrap-around; the first match or nullptr.
template <typename Match>
HWND walk(const std::vector<HWND>& list, std::size_t start, bool backwards, Match match) {
  const std::size_t count = list.size();
  for (std::size_t step = 1; step <= count; ++step) {
    // With count 4 and start 1, going forwards visits 2, 3, 0 and then 1; going backwards it
    // visits 0, 3, 2 and then 1. The start itself is reached on the final step.
    const std::size_t index = backwards ? (start + count - step % count) % count : (start + step) % count;
    if (match(list[index])) return list[index];
  }
  return nullptr;
}

HWND next_tab_item(HWND dlg, HWND control, bool previous) {
  const std::vector<HWND> controls = controls_of(dlg);
  if (controls.empty()) return nullptr;
  auto is_tab_stop = [](HWND hwnd) { return usable(hwnd) && (style_of(hwnd) & WS_TABSTOP); };
  auto it = std::find(controls.begin(), controls.end(), control);
  if (!control || it == controls.end()) {
    // With no known control, a forward search starts after the last entry so index 0 is tested
    // first; a backward search starts at 0 so the last entry is tested first.
    const std::size_t start = previous ? 0 : controls.size() - 1;
    return walk(controls, start, previous, is_tab_stop);
  }
  HWND found = walk(controls, static_cast<std::size_t>(it - controls.begin()), previous, is_tab_stop);
  // Returns the control itself when no other tab stop exists.
  return found ? found : control;
}

HWND next_group_item(HWND dlg, HWND control, bool previous) {
  const std::vector<HWND> controls = controls_of(dlg);
  auto it = std::find(controls.begin(), controls.end(), control);
  if (controls.empty()) return nullptr;
  // A control not found in the list yields the first control.
  if (it == controls.end()) return controls.front();
  const auto position = static_cast<std::size_t>(it - controls.begin());
  // The group runs from the nearest WS_GROUP at or before the control up to, but not including,
  // the next WS_GROUP after it. With styles A:G, B, C, D:G and the control C, the group is A, B, C
  // and the walk starts at index 2.
  std::size_t first = position;
  while (first > 0 && !(style_of(controls[first]) & WS_GROUP)) --first;
  std::size_t last = position + 1;
  while (last < controls.size() && !(style_of(controls[last]) & WS_GROUP)) ++last;
  const std::vector<HWND> group(controls.begin() + static_cast<std::ptrdiff_t>(first),
                                controls.begin() + static_cast<std::ptrdiff_t>(last));
  HWND found = walk(group, position - first, previous, [&](HWND hwnd) { return hwnd != control && usable(hwnd); });
  return found ? found : control;
}

LRESULT dialog_code(HWND control, const MSG* msg) {
  return send_message(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

void press_enter(HWND dlg) {
  const HWND focus = GetFocus();
  // A focused push button that answers DLGC_DEFPUSHBUTTON is clicked itself.
  if (focus && IsChild(dlg, focus) && (dialog_code(focus, nullptr) & DLGC_DEFPUSHBUTTON)) {
    send_message(dlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
    return;
  }
  const LRESULT default_id = send_message(dlg, DM_GETDEFID, 0, 0);
  // A high word of DC_HASDEFID means the low word holds the default id. If that button is disabled
  // nothing is sent; if it is missing, the command still goes out with a null lParam.
  if (HIWORD(default_id) == DC_HASDEFID) {
    const HWND button = GetDlgItem(dlg, LOWORD(default_id));
    if (!button || IsWindowEnabled(button))
      send_message(dlg, WM_COMMAND, MAKEWPARAM(LOWORD(default_id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return;
  }
  // With no default id, IDOK is sent with the IDOK control's handle, which may be null.
  send_message(dlg, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
}

void move_in_group(HWND dlg, HWND from, bool previous) {
  const HWND next = GetNextDlgGroupItem(dlg, from, previous);
  if (!next) return;
  // Only a control that answers exactly DLGC_BUTTON plus DLGC_RADIOBUTTON is focused directly, and
  // an unchecked auto radio button is clicked too. Any other control is reached through
  // WM_NEXTDLGCTL with lParam 1, meaning wParam is a handle.
  if (dialog_code(next, nullptr) == (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
    SetFocus(next);
    if ((style_of(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && send_message(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
      send_message(next, BM_CLICK, 1, 0);
    return;
  }
  send_message(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
}

// The letter after a single "&" in a control's text, as it would be underlined.
bool has_mnemonic(const std::u16string& text, char16_t letter) {
  // "Save &As" matches 'a', "A&&B" has no mnemonic, and a trailing "&" is ignored.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return upcase(text[i + 1]) == upcase(letter);
  }
  return false;
}

bool activate_mnemonic(HWND dlg, char16_t letter) {
  const std::vector<HWND> controls = controls_of(dlg);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const HWND control = controls[i];
    const LRESULT code = dialog_code(control, nullptr);
    // A static with SS_NOPREFIX shows "&" literally, so its text is never searched for a mnemonic.
    if (!usable(control) || ((code & DLGC_STATIC) && (style_of(control) & SS_NOPREFIX))) continue;
    if (!has_mnemonic(window_text(control), letter)) continue;
    // A label (a static or a group box) passes the focus to the next usable non-static control
    // after it, wrapping around; the key counts as handled even if none is found.
    const bool label = (code & DLGC_STATIC) || (style_of(control) & BS_TYPEMASK) == BS_GROUPBOX;
    if (label) {
      const HWND next = walk(controls, i, false,
                             [&](HWND hwnd) { return usable(hwnd) && !(dialog_code(hwnd, nullptr) & DLGC_STATIC); });
      if (next) focus_control(dlg, next);
      return true;
    }
    // Buttons are focused and clicked; any other control is only focused, with an edit's text
    // selected.
    if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      SetFocus(control);
      send_message(control, BM_CLICK, 0, 0);
    } else {
      focus_control(dlg, control);
    }
    return true;
  }
  return false;
}

bool handle_key_down(HWND dlg, const MSG& msg, LRESULT code) {
  switch (msg.wParam) {
    case VK_TAB:
      // A control answering DLGC_WANTTAB keeps the key. Otherwise the high bit of GetKeyState
      // reports Shift, and wParam 1 asks WM_NEXTDLGCTL for the previous control.
      if (code & DLGC_WANTTAB) return false;
      send_message(dlg, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
      return true;
    case VK_RIGHT:
    case VK_DOWN:
    case VK_LEFT:
    case VK_UP:
      if (code & DLGC_WANTARROWS) return false;
      // msg.hwnd is the control that has the key; Left and Up move backwards.
      move_in_group(dlg, msg.hwnd, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      return true;
    case VK_ESCAPE:
    case VK_CANCEL:
      // Escape and Enter are not checked against the control's code here; only DLGC_WANTMESSAGE,
      // tested by the caller, keeps them from the dialog.
      send_message(dlg, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
      return true;
    case VK_RETURN:
    case VK_EXECUTE:
      press_enter(dlg);
      return true;
    default:
      return false;
  }
}

bool handle_char(HWND dlg, const MSG& msg, LRESULT code) {
  const auto letter = static_cast<char16_t>(msg.wParam);
  // A control answering DLGC_WANTCHARS keeps WM_CHAR, but WM_SYSCHAR still goes on to mnemonic
  // matching.
  if (msg.message == WM_CHAR && (code & DLGC_WANTCHARS)) return false;
  // The Tab character is swallowed, because the matching WM_KEYDOWN already moved the focus.
  if (letter == u'\t' && !(code & DLGC_WANTTAB)) return true;
  // Carriage-return and Escape characters are swallowed unless the control answers
  // DLGC_WANTALLKEYS.
  if (letter == u'\r' || letter == 0x1B) return !(code & DLGC_WANTALLKEYS);
  return activate_mnemonic(dlg, letter);
}

bool is_dialog_message(HWND dlg, MSG* msg, Charset charset) {
  if (!dlg || !msg || !IsWindow(dlg)) return false;
  // Messages aimed at other windows return false so that the caller dispatches them itself.
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return false;
  const bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (key) {
    const LRESULT code = dialog_code(msg->hwnd, msg);
    // A control answering DLGC_WANTMESSAGE receives every key unchanged.
    if (!(code & DLGC_WANTMESSAGE)) {
      const bool handled = msg->message == WM_KEYDOWN ? handle_key_down(dlg, *msg, code) : handle_char(dlg, *msg, code);
      if (handled) return true;
    }
  }
  // Unhandled messages are translated and dispatched here, so any message for the dialog or its
  // children gives true. Callers, including run_modal_dialog, must not dispatch such a message
  // again.
  TranslateMessage(msg);
  dispatch_message(msg, charset);
  return true;
}

}  // namespace
}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  // An invalid dialog handle gives nullptr without searching.
  if (!get_window(hDlg)) return nullptr;
  return next_tab_item(hDlg, hCtl, bPrevious);
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!get_window(hDlg)) return nullptr;
  return next_group_item(hDlg, hCtl, bPrevious);
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  return is_dialog_message(hDlg, lpMsg, Charset::ansi);
}
BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  return is_dialog_message(hDlg, lpMsg, Charset::unicode);
}

}  // extern "C"
