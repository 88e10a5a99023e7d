// The ComboBox class: drop-down lists, drop-down combos with an edit, and simple combos. CB_ messages
// work on the list; the parent hears CBN_SELCHANGE, CBN_SELENDOK / CBN_SELENDCANCEL, CBN_DROPDOWN,
// CBN_CLOSEUP, CBN_EDITUPDATE / CBN_EDITCHANGE, CBN_SETFOCUS / CBN_KILLFOCUS and CBN_DBLCLK.
#include "base/base.h"
#include "user/combo_box_state.h"
#include "user/combo_internal.h"
#include "user/control.h"
#include "user/def_window_proc.h"
#include "user/messages.h"
#include "user/system_classes.h"
#include "user/window_text.h"

namespace vwin::user {
namespace {

// Translates the combo's CBS_ styles into the styles of its list window.
DWORD list_style(HWND hwnd) {
  const DWORD style = control_style(hwnd);
  DWORD list = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_COMBOBOX;
  if (style & CBS_SORT) list |= LBS_SORT;
  if (style & CBS_OWNERDRAWFIXED) list |= LBS_OWNERDRAWFIXED;
  if (style & CBS_OWNERDRAWVARIABLE) list |= LBS_OWNERDRAWVARIABLE;
  // Owner-draw lists keep strings only with CBS_HASSTRINGS; any other list always keeps strings.
  if ((style & CBS_HASSTRINGS) || !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) list |= LBS_HASSTRINGS;
  if (style & CBS_DISABLENOSCROLL) list |= LBS_DISABLENOSCROLL;
  if (style & CBS_NOINTEGRALHEIGHT) list |= LBS_NOINTEGRALHEIGHT;
  // Only the simple kind gets a visible child list; drop-down kinds get a hidden popup that
  // drop_down shows.
  return list | (combo_kind(hwnd) == ComboKind::simple ? WS_CHILD | WS_VISIBLE : WS_POPUP);
}

int field_height_for(HFONT font) {
  // A 16-pixel font gives a 24-pixel field; the edit sits 3 pixels in on each side, so it is 18
  // high.
  return font_height(font) + 8;
}

void resize_field(HWND hwnd, ComboState& state) {
  state.field_height = field_height_for(state.font);
  if (combo_kind(hwnd) != ComboKind::simple) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    // Drop-down kinds shrink the window to the field alone; the created height stays in
    // total_height and sizes the list when it drops. A simple combo keeps its height so the list
    // fits under the field.
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, state.field_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  layout_combo(hwnd, state);
}

// The combo box's scroll-bar and border styles are its list's; the combo draws its own field.
LRESULT on_nc_create(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  // Stripped before the default handling of WM_NCCREATE sees the styles.
  set_control_style(hwnd, control_style(hwnd) & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL | WS_BORDER));
  return default_window_proc(hwnd, WM_NCCREATE, wparam, lparam);
}

LRESULT on_create(HWND hwnd, ComboState& state, const CREATESTRUCTW* cs) {
  state.total_height = cs ? cs->cy : 0;
  const HINSTANCE instance = cs ? cs->hInstance : nullptr;
  // The combo is passed as the list's creation parameter and is the list's parent window.
  state.list = CreateWindowExW(0, u"ComboLBox", nullptr, list_style(hwnd), 0, 0, 10, 10, hwnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboListId)), instance, hwnd);
  // Returning -1 from WM_CREATE fails the creation of the combo.
  if (!state.list) return -1;
  if (combo_kind(hwnd) != ComboKind::drop_down_list) {
    const DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_NOHIDESEL |
                             ((control_style(hwnd) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                             ((control_style(hwnd) & CBS_UPPERCASE) ? ES_UPPERCASE : 0) |
                             ((control_style(hwnd) & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
    state.edit = CreateWindowExW(0, u"Edit", nullptr, edit_style, 0, 0, 10, 10, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboEditId)), instance, nullptr);
    // The edit is subclassed so combo_edit_proc can take the combo's keys; the previous procedure
    // is kept for every other message.
    state.edit_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(state.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(combo_edit_proc)));
  }
  resize_field(hwnd, state);
  return 0;
}

void set_focused(HWND hwnd, ComboState& state, bool focused) {
  // The early return keeps CBN_SETFOCUS and CBN_KILLFOCUS to one per real change, since both the
  // combo and its edit report focus.
  if (state.focused == focused) return;
  state.focused = focused;
  // Losing the focus drops the list without taking its selection.
  if (!focused) close_up(hwnd, state, false);
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_parent(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// The focus went to a window that is not part of the combo.
bool left_combo(HWND hwnd, const ComboState& state, HWND next) {
  // Focus moving between the combo, its edit and its list is not a loss of focus.
  return next != hwnd && next != state.edit && next != state.list;
}

LRESULT on_command(HWND hwnd, ComboState& state, WPARAM wparam, LPARAM lparam) {
  const auto from = reinterpret_cast<HWND>(lparam);
  const WORD code = HIWORD(wparam);
  if (from == state.edit) {
    if (code == EN_SETFOCUS) set_focused(hwnd, state, true);
    // GetFocus is already the new window here; moving into the list keeps the combo focused.
    if (code == EN_KILLFOCUS && left_combo(hwnd, state, GetFocus())) set_focused(hwnd, state, false);
    // quiet_edit is set while the combo writes the edit itself, so only the user's typing gives
    // CBN_EDITUPDATE and CBN_EDITCHANGE.
    if (!state.quiet_edit && code == EN_UPDATE) notify_parent(hwnd, CBN_EDITUPDATE);
    if (!state.quiet_edit && code == EN_CHANGE) notify_parent(hwnd, CBN_EDITCHANGE);
    return 0;
  }
  if (from == state.list) {
    // A list selection change copies the text into the edit and notifies when the index differs
    // from last_selection.
    if (code == LBN_SELCHANGE) selection_shown(hwnd, state, true);
    if (code == LBN_DBLCLK) notify_parent(hwnd, CBN_DBLCLK);
  }
  return 0;
}

LRESULT on_mouse(HWND hwnd, ComboState& state, UINT message, LPARAM lparam) {
  // Releasing the button only clears the pressed look; the drop or close already happened on the
  // press.
  if (message == WM_LBUTTONUP) {
    state.button_pressed = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
  }
  // The press takes the focus first, into the edit when there is one.
  SetFocus(state.edit ? state.edit : hwnd);
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const RECT button = combo_button_rect(hwnd, state);
  // A drop-down list toggles on a click anywhere in the field; kinds with an edit toggle only on
  // the arrow button.
  if (combo_kind(hwnd) == ComboKind::drop_down_list || PtInRect(&button, point)) {
    state.button_pressed = true;
    if (state.dropped)
      close_up(hwnd, state, true);
    else
      drop_down(hwnd, state);
  }
  return 0;
}

LRESULT set_text(HWND hwnd, ComboState& state, LPARAM lparam) {
  if (state.edit) return send_message(state.edit, WM_SETTEXT, 0, lparam);
  // Without an edit, the text must match an item exactly; a miss returns CB_ERR and leaves the
  // selection as it was.
  const LRESULT index = send_message(state.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lparam);
  if (index < 0) return CB_ERR;
  send_message(state.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // notify false: a programmatic selection updates last_selection but sends no CBN_SELCHANGE.
  selection_shown(hwnd, state, false);
  return TRUE;
}

LRESULT get_text(const ComboState& state, WPARAM wparam, LPARAM lparam, bool length_only) {
  if (state.edit) return send_message(state.edit, length_only ? WM_GETTEXTLENGTH : WM_GETTEXT, wparam, lparam);
  const std::u16string text = selected_text(state);
  if (length_only) return static_cast<LRESULT>(text.size());
  // A zero buffer size or no buffer copies nothing.
  if (!wparam || !lparam) return 0;
  return static_cast<LRESULT>(copy_truncated(text, reinterpret_cast<WCHAR*>(lparam), wparam));
}

// CB_ messages that are the list's LB_ messages.
UINT list_message_for(UINT message) {
  // 0 means no direct counterpart; none of the mapped LB_ messages is 0.
  switch (message) {
    case CB_ADDSTRING:
      return LB_ADDSTRING;
    case CB_INSERTSTRING:
      return LB_INSERTSTRING;
    case CB_GETCOUNT:
      return LB_GETCOUNT;
    case CB_GETCURSEL:
      return LB_GETCURSEL;
    case CB_GETLBTEXT:
      return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
      return LB_GETTEXTLEN;
    case CB_FINDSTRING:
      return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT:
      return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA:
      return LB_GETITEMDATA;
    case CB_SETITEMDATA:
      return LB_SETITEMDATA;
    case CB_GETTOPINDEX:
      return LB_GETTOPINDEX;
    case CB_SETTOPINDEX:
      return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT:
      return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT:
      return LB_SETHORIZONTALEXTENT;
    case CB_INITSTORAGE:
      return LB_INITSTORAGE;
    default:
      return 0;
  }
}

LRESULT on_selection_message(HWND hwnd, ComboState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case CB_SETCURSEL: {
      const LRESULT result = send_message(state.list, LB_SETCURSEL, wparam, 0);
      // selection_shown writes the edit only for a selected index, so clearing the selection with
      // -1 must empty the edit here.
      if (static_cast<int>(wparam) == -1) set_edit_text(state, u"");
      selection_shown(hwnd, state, false);
      return result;
    }
    case CB_SELECTSTRING: {
      const LRESULT result = send_message(state.list, LB_SELECTSTRING, wparam, lparam);
      // A failed search leaves the selection and the shown text unchanged.
      if (result >= 0) selection_shown(hwnd, state, false);
      return result;
    }
    case CB_DELETESTRING: {
      const LRESULT result = send_message(state.list, LB_DELETESTRING, wparam, 0);
      selection_shown(hwnd, state, false);
      return result;
    }
    case CB_RESETCONTENT:
      send_message(state.list, LB_RESETCONTENT, 0, 0);
      set_edit_text(state, u"");
      // Reset to -1 so the next selection, whatever its index, counts as a change.
      state.last_selection = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    default:
      return CB_ERR;
  }
}

LRESULT on_combo_message(HWND hwnd, ComboState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  if (const UINT list_message = list_message_for(message))
    return send_message(state.list, list_message, wparam, lparam);
  switch (message) {
    case CB_SHOWDROPDOWN:
      if (wparam)
        drop_down(hwnd, state);
      else
        close_up(hwnd, state, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
      // When closed, the combo's own window rectangle is reported.
      if (lparam) GetWindowRect(state.dropped ? state.list : hwnd, reinterpret_cast<RECT*>(lparam));
      return CB_OKAY;
    case CB_SETEXTENDEDUI:
      state.extended_ui = wparam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return state.extended_ui ? TRUE : FALSE;
    case CB_LIMITTEXT:
      if (state.edit) send_message(state.edit, EM_LIMITTEXT, wparam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      return state.edit ? send_message(state.edit, EM_GETSEL, wparam, lparam) : CB_ERR;
    case CB_SETEDITSEL:
      if (!state.edit) return CB_ERR;
      // The words are sign-extended, so 0xFFFF in either word becomes -1; for example lparam
      // 0xFFFF0000 selects from 0 to -1.
      send_message(state.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lparam))),
                   static_cast<short>(HIWORD(lparam)));
      return TRUE;
    case CB_SETITEMHEIGHT:
      // wparam -1 means the field; its height follows the font, so setting it is accepted and
      // ignored.
      if (static_cast<int>(wparam) == -1) return CB_OKAY;
      return send_message(state.list, LB_SETITEMHEIGHT, 0, lparam);
    case CB_GETITEMHEIGHT:
      // For the field this gives the font height plus 2, the edit's height.
      return static_cast<int>(wparam) == -1 ? state.field_height - 6 : send_message(state.list, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETDROPPEDWIDTH:
      state.dropped_width = static_cast<int>(wparam);
      return state.dropped_width;
    case CB_GETDROPPEDWIDTH:
      return state.dropped_width;
    case CB_SETLOCALE:
    case CB_GETLOCALE:
      return 0x0409;
    default:
      return on_selection_message(hwnd, state, message, wparam, lparam);
  }
}

LRESULT on_dialog_code(const ComboState& state, LPARAM lparam) {
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  const auto* msg = reinterpret_cast<const MSG*>(lparam);
  // Enter and Escape are claimed only while the list is dropped, so the dialog does not act on
  // them then.
  if (state.dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    code |= DLGC_WANTMESSAGE;
  return code;
}

LRESULT on_focus_message(HWND hwnd, ComboState& state, UINT message, WPARAM wparam) {
  if (message == WM_SETFOCUS) {
    // The edit gets the focus and all its text is selected; the combo's focused state follows from
    // the edit's EN_SETFOCUS.
    if (state.edit) {
      SetFocus(state.edit);
      send_message(state.edit, EM_SETSEL, 0, -1);
    } else {
      set_focused(hwnd, state, true);
    }
  } else if (left_combo(hwnd, state, reinterpret_cast<HWND>(wparam))) {
    set_focused(hwnd, state, false);
  }
  return 0;
}

LRESULT on_font(HWND hwnd, ComboState& state, WPARAM wparam, LPARAM lparam) {
  state.font = reinterpret_cast<HFONT>(wparam);
  send_message(state.list, WM_SETFONT, wparam, 0);
  if (state.edit) send_message(state.edit, WM_SETFONT, wparam, 0);
  // The new font's height resizes the field and moves the edit.
  resize_field(hwnd, state);
  // lparam nonzero asks for a redraw.
  if (lparam) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

}  // namespace

LRESULT CALLBACK combo_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto control = control_of<ComboState>(hwnd);
  // Messages that arrive without a ComboState go to the default procedure.
  if (!control) return default_window_proc(hwnd, message, wparam, lparam);
  ComboState& state = *control;
  switch (message) {
    case WM_NCCREATE:
      return on_nc_create(hwnd, wparam, lparam);
    case WM_CREATE:
      return on_create(hwnd, state, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    case WM_DESTROY:
      // Drop-down lists are popups, not children, so the combo destroys them itself.
      if (state.list && combo_kind(hwnd) != ComboKind::simple) DestroyWindow(state.list);
      return 0;
    case WM_GETDLGCODE:
      return on_dialog_code(state, lparam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return on_focus_message(hwnd, state, message, wparam);
    case WM_SETFONT:
      return on_font(hwnd, state, wparam, lparam);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_SETTEXT:
      return set_text(hwnd, state, lparam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return get_text(state, wparam, lparam, message == WM_GETTEXTLENGTH);
    case WM_COMMAND:
      return on_command(hwnd, state, wparam, lparam);
    case kComboCloseUp:
      close_up(hwnd, state, wparam != 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      // A double click is handled as a press, so it toggles the list like a single click.
      return on_mouse(hwnd, state, message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message, lparam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      combo_key(hwnd, state, message, wparam, lparam);
      // System keys also go on to the default procedure after the combo has looked at them.
      return message == WM_SYSKEYDOWN ? default_window_proc(hwnd, message, wparam, lparam) : 0;
    case WM_CHAR:
      // Without an edit, typed characters go to the list.
      if (!state.edit) send_message(state.list, WM_CHAR, wparam, lparam);
      return 0;
    case WM_ENABLE:
      if (state.edit) EnableWindow(state.edit, static_cast<BOOL>(wparam));
      EnableWindow(state.list, static_cast<BOOL>(wparam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SIZE:
      layout_combo(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      // paint_combo fills the field itself, so the background is not erased.
      return 1;
    case WM_PAINT:
      paint_control(hwnd, [&](HDC hdc, const RECT& client) { paint_combo(hwnd, state, hdc, client); });
      return 0;
    default:
      // Every CB_ message in this range goes through the list mapping, then the combo's own cases,
      // then the selection cases.
      if (message >= CB_GETEDITSEL && message <= CB_INITSTORAGE)
        return on_combo_message(hwnd, state, message, wparam, lparam);
      return default_window_proc(hwnd, message, wparam, lparam);
  }
}

}  // namespace vwin::user
