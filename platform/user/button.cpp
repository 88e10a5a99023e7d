// The Button class: push buttons (default or not), check boxes, radio buttons (an automatic one unchecks
// the others of its group), three-state boxes, group boxes and owner-drawn buttons. A click is a press
// and a release inside the button with the left mouse button or the space bar; it toggles automatic
// boxes and sends BN_CLICKED.
#include "user/button_paint.h"
#include "user/control.h"
#include "user/def_window_proc.h"
#include "user/messages.h"
#include "user/system_classes.h"

namespace vwin::user {
namespace {

// The kind of button sits in the style bits under BS_TYPEMASK; alignment and the other flag bits
// are masked off.
UINT type_of(HWND hwnd) {
  return control_style(hwnd) & BS_TYPEMASK;
}

bool is_radio(UINT type) {
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}
bool is_three_state(UINT type) {
  return type == BS_3STATE || type == BS_AUTO3STATE;
}
bool is_checkable(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || is_radio(type) || is_three_state(type);
}

// Answers WM_GETDLGCODE. Default and non-default push buttons and radio buttons each report their
// own flag next to DLGC_BUTTON, and group boxes report DLGC_STATIC as labels do. Every other kind,
// check boxes and owner-drawn buttons included, is a plain DLGC_BUTTON.
LRESULT dialog_code(UINT type) {
  switch (type) {
    case BS_PUSHBUTTON:
    case BS_PUSHBOX:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

void redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Keeps only the states the kind allows: the low bit for two-state kinds and the low two bits for
// three-state ones. For example, wparam 2 (BST_INDETERMINATE) sent to a plain check box masks to
// 0, unchecked. Kinds that cannot be checked ignore the message.
void set_check(HWND hwnd, ButtonState& state, WPARAM value) {
  const UINT type = type_of(hwnd);
  if (!is_checkable(type)) return;
  const UINT check = static_cast<UINT>(value) & (is_three_state(type) ? 3u : 1u);
  if (is_radio(type)) {
    // A radio button is a tab stop only while it is checked, so Tab lands on the group's chosen
    // button. This runs even when the check does not change.
    const DWORD style = control_style(hwnd);
    set_control_style(hwnd, check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
  // No repaint when the check value is unchanged.
  if (state.check == check) return;
  state.check = check;
  redraw(hwnd);
}

// The automatic radio buttons of the group, other than this one, lose their check.
void uncheck_group(HWND hwnd) {
  const HWND parent = control_parent(hwnd);
  if (!parent) return;
  // Starts at the item before this one (TRUE asks for the previous item) and walks forward through
  // the group until it is back at the start; a null step ends the walk. Each sibling is unchecked
  // through BM_SETCHECK, so it repaints itself.
  const HWND start = GetNextDlgGroupItem(parent, hwnd, TRUE);
  HWND sibling = start;
  do {
    if (!sibling) break;
    if (sibling != hwnd && type_of(sibling) == BS_AUTORADIOBUTTON) send_message(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    sibling = GetNextDlgGroupItem(parent, sibling, FALSE);
  } while (sibling != start);
}

void set_pushed(HWND hwnd, ButtonState& state, bool pushed) {
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  redraw(hwnd);
}

bool inside_client(HWND hwnd, LPARAM lparam) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Mouse messages carry client coordinates; signed extraction keeps points left of or above the
  // button negative, so they count as outside.
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  return PtInRect(&client, point);
}

// Works from the check value before any change. An automatic check box flips, an automatic radio
// button becomes checked and clears the rest of its group, and an automatic three-state box cycles
// 0, 1, 2, 0 through (check + 1) % 3.
void toggle_automatic(HWND hwnd, const ButtonState& state) {
  switch (type_of(hwnd)) {
    case BS_AUTOCHECKBOX:
      send_message(hwnd, BM_SETCHECK, state.check ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTORADIOBUTTON:
      send_message(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      uncheck_group(hwnd);
      break;
    case BS_AUTO3STATE:
      send_message(hwnd, BM_SETCHECK, (state.check + 1) % 3, 0);
      break;
    default:
      break;
  }
}

// The press ends: the button comes up, automatic boxes change, the capture goes, and the parent hears
// BN_CLICKED when the release was inside the button.
void release(HWND hwnd, ButtonState& state, bool inside) {
  send_message(hwnd, BM_SETSTATE, FALSE, 0);
  // The check changes before BN_CLICKED goes out, so a parent reading BM_GETCHECK in its handler
  // sees the new value.
  if (inside) toggle_automatic(hwnd, state);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (inside) notify_parent(hwnd, BN_CLICKED);
}

LRESULT on_mouse(HWND hwnd, ButtonState& state, UINT message, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // The capture keeps WM_MOUSEMOVE and WM_LBUTTONUP coming after the pointer leaves the
      // button. Dragging off therefore shows it raised, and a release outside gives no click.
      SetCapture(hwnd);
      SetFocus(hwnd);
      state.tracking = true;
      send_message(hwnd, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_MOUSEMOVE:
      // While a press is tracked, the button looks pushed only when the pointer is over it.
      if (state.tracking) set_pushed(hwnd, state, inside_client(hwnd, lparam));
      return 0;
    case WM_LBUTTONUP:
      // An up with no tracked press, such as one after the capture was lost, does nothing.
      if (!state.tracking) return 0;
      state.tracking = false;
      release(hwnd, state, inside_client(hwnd, lparam));
      return 0;
    default:
      return 0;
  }
}

LRESULT on_key(HWND hwnd, ButtonState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  if (wparam != VK_SPACE) return default_window_proc(hwnd, message, wparam, lparam);
  if (message == WM_KEYDOWN) {
    // Bit 30 of lparam is the previous key state. An auto-repeated WM_KEYDOWN has it set and is
    // ignored, so holding space presses the button only once.
    if (!(lparam & (LPARAM{1} << 30))) {
      state.space_pressed = true;
      send_message(hwnd, BM_SETSTATE, TRUE, 0);
    }
    return 0;
  }
  // A space WM_KEYUP counts as a click inside only after a space press this button saw. If focus
  // arrived while space was already held, the repeats had bit 30 set, so the up does nothing.
  if (state.space_pressed) {
    state.space_pressed = false;
    release(hwnd, state, true);
  }
  return 0;
}

LRESULT on_focus(HWND hwnd, ButtonState& state, bool focused) {
  state.focused = focused;
  if (!focused) {
    // Losing focus cancels a press in progress, by space or by mouse, without a click and with the
    // button drawn raised.
    state.space_pressed = false;
    if (state.tracking && GetCapture() == hwnd) ReleaseCapture();
    set_pushed(hwnd, state, false);
  }
  // Repaints in both directions because the focus rectangle depends on the focused flag.
  redraw(hwnd);
  if (control_style(hwnd) & BS_NOTIFY) notify_parent(hwnd, focused ? BN_SETFOCUS : BN_KILLFOCUS);
  return 0;
}

LRESULT on_double_click(HWND hwnd, ButtonState& state, LPARAM lparam) {
  const UINT type = type_of(hwnd);
  // Radio, user and owner-drawn buttons, and any button with BS_NOTIFY, report the double click.
  // The others treat it as a second press, so two quick clicks on a push button give two
  // BN_CLICKED.
  if ((control_style(hwnd) & BS_NOTIFY) || is_radio(type) || type == BS_USERBUTTON || type == BS_OWNERDRAW) {
    notify_parent(hwnd, BN_DOUBLECLICKED);
    return 0;
  }
  return on_mouse(hwnd, state, WM_LBUTTONDOWN, lparam);
}

LRESULT on_set_style(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  const DWORD style = control_style(hwnd);
  // Replaces only the kind bits, so turning a push button into BS_DEFPUSHBUTTON keeps its
  // alignment flags. A nonzero lparam asks for a repaint.
  set_control_style(hwnd, (style & ~BS_TYPEMASK) | (static_cast<DWORD>(wparam) & BS_TYPEMASK));
  if (lparam) redraw(hwnd);
  return 0;
}

LRESULT on_button_message(HWND hwnd, ButtonState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case BM_GETCHECK:
      return state.check;
    case BM_SETCHECK:
      set_check(hwnd, state, wparam);
      return 0;
    case BM_GETSTATE:
      // The check value in the low bits, with the pushed and focus flags added.
      return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      set_pushed(hwnd, state, wparam != 0);
      return 0;
    case BM_SETSTYLE:
      return on_set_style(hwnd, wparam, lparam);
    case BM_CLICK:
      // Both messages carry the point (0,0), which lies inside any non-empty client area. The
      // click therefore runs the mouse path and ends in BN_CLICKED.
      send_message(hwnd, WM_LBUTTONDOWN, 0, 0);
      send_message(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(state.image);
    case BM_SETIMAGE: {
      // The previous handle is handed back to the caller; nothing is deleted here.
      HANDLE old = state.image;
      state.image = reinterpret_cast<HANDLE>(lparam);
      state.image_type = static_cast<UINT>(wparam);
      redraw(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    default:
      return 0;
  }
}

}  // namespace

LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto control = control_of<ButtonState>(hwnd);
  // Until the control's state exists, messages go to the default procedure.
  if (!control) return default_window_proc(hwnd, message, wparam, lparam);
  ButtonState& state = *control;
  switch (message) {
    case WM_GETDLGCODE:
      return dialog_code(type_of(hwnd));
    case WM_NCHITTEST:
      // Group boxes are transparent to hit testing, so clicks reach the controls they frame.
      if (type_of(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      return default_window_proc(hwnd, message, wparam, lparam);
    case WM_ERASEBKGND:
      // Returns 1 so no default background erase happens.
      return 1;
    case WM_PAINT:
      paint_control(hwnd, [&](HDC hdc, const RECT& client) { paint_button(hwnd, state, hdc, client); });
      return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      redraw(hwnd);
      return 0;
    case WM_SETTEXT: {
      // The default procedure stores the text first; then the button repaints with the new label.
      const LRESULT result = default_window_proc(hwnd, message, wparam, lparam);
      redraw(hwnd);
      return result;
    }
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      if (lparam) redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return on_focus(hwnd, state, message == WM_SETFOCUS);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      return on_mouse(hwnd, state, message, lparam);
    case WM_LBUTTONDBLCLK:
      return on_double_click(hwnd, state, lparam);
    case WM_CAPTURECHANGED:
      // Another window taking the capture in the middle of a press ends the press without a click.
      if (state.tracking && reinterpret_cast<HWND>(lparam) != hwnd) {
        state.tracking = false;
        set_pushed(hwnd, state, false);
      }
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return on_key(hwnd, state, message, wparam, lparam);
    default:
      // The BM_ range from BM_GETCHECK to BM_SETDONTCLICK goes to on_button_message, which returns
      // 0 for the messages it does not handle.
      if (message >= BM_GETCHECK && message <= BM_SETDONTCLICK)
        return on_button_message(hwnd, state, message, wparam, lparam);
      return default_window_proc(hwnd, message, wparam, lparam);
  }
}

}  // namespace vwin::user
