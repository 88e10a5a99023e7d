// DefWindowProc: the default answer to every message a window procedure passes on.
#include "base/wstr.h"
#include "user/focus.h"
#include "user/input_state.h"
#include "user/messages.h"
#include "user/nonclient.h"
#include "user/nonclient_paint.h"
#include "user/popup_menu.h"
#include "user/run_log.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_pos.h"
#include "user/window_text.h"

namespace vwin::user {
namespace {

// The caption button pressed with the mouse, waiting for the button to come up over it.
thread_local HWND t_pressed_window = nullptr;
// The hit-test code of that press; button-up must match it as well as the window.
thread_local WPARAM t_pressed_hit = 0;

// Copies of the fields several handlers need, taken under the lock so the handlers can send
// messages afterwards without holding it. A window that is gone gives all-zero fields.
struct Facts {
  DWORD style = 0;
  HWND parent = nullptr;
  bool child = false;
  HBRUSH background = nullptr;
  HCURSOR cursor = nullptr;
  UINT_PTR id = 0;
};

Facts facts_of(HWND hwnd) {
  UserLock lock(user_mutex());
  Facts facts;
  WindowPtr window = find_window(hwnd);
  if (!window) return facts;
  facts.style = window->style;
  facts.parent = window->parent;
  facts.child = window->style & WS_CHILD;
  facts.background = window->window_class->background;
  facts.cursor = window->window_class->cursor;
  facts.id = window->id;
  return facts;
}

LRESULT on_nc_create(HWND hwnd, LPARAM lparam) {
  const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
  // The name is stored as the window text unless it is null or its first unit is 0xFFFF.
  if (cs && cs->lpszName && cs->lpszName[0] != 0xFFFF) store_window_text(hwnd, wview(cs->lpszName));
  return TRUE;
}

// Shrinks the proposed rect in place by the frame insets for the style. Right and bottom are
// clamped so the rect never inverts: a rect from 0 to 10 with insets of 8 on each side ends with
// left 8 and right 8.
LRESULT on_nc_calc_size(HWND hwnd, LPARAM lparam) {
  RECT* rect = reinterpret_cast<RECT*>(lparam);
  if (!rect) return 0;
  DWORD style = 0, ex_style = 0;
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    if (!window) return 0;
    style = window->style;
    ex_style = window->ex_style;
  }
  const RECT insets = frame_insets(style, ex_style, false, true);
  rect->left += insets.left;
  rect->top += insets.top;
  rect->right = std::max(rect->left, rect->right - insets.right);
  rect->bottom = std::max(rect->top, rect->bottom - insets.bottom);
  return 0;
}

// A zero capacity or a null buffer copies nothing and returns 0. Otherwise the stored text is
// copied, cut to fit the capacity.
LRESULT on_get_text(HWND hwnd, WPARAM capacity, LPARAM lparam) {
  if (!capacity || !lparam) return 0;
  return static_cast<LRESULT>(copy_truncated(stored_window_text(hwnd), reinterpret_cast<WCHAR*>(lparam), capacity));
}

LRESULT on_set_text(HWND hwnd, LPARAM lparam) {
  store_window_text(hwnd, wview(reinterpret_cast<const WCHAR*>(lparam)));
  // The frame is redrawn only when every bit of WS_CAPTION is set, not just one of them.
  if ((facts_of(hwnd).style & WS_CAPTION) == WS_CAPTION) redraw_frame(hwnd);
  return TRUE;
}

LRESULT on_erase_background(HWND hwnd, WPARAM wparam) {
  HBRUSH brush = facts_of(hwnd).background;
  // Without a class brush nothing is painted, and 0 reports that the background was not erased.
  if (!brush) return 0;
  const auto value = reinterpret_cast<ULONG_PTR>(brush);
  // A class brush may be a system colour index plus one, and values up to COLOR_MENUBAR + 1 are
  // mapped to that colour's brush. COLOR_WINDOW + 1 paints with GetSysColorBrush(COLOR_WINDOW).
  if (value <= COLOR_MENUBAR + 1) brush = GetSysColorBrush(static_cast<int>(value - 1));
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
  return 1;
}

// Sets the text and background colours on the DC and returns the brush. Scroll bars get the
// scroll-bar brush on a highlight background, edits and list boxes the window colour, and every
// other kind the 3D-face colour.
LRESULT on_ctl_color(UINT message, WPARAM wparam) {
  const HDC hdc = reinterpret_cast<HDC>(wparam);
  if (message == WM_CTLCOLORSCROLLBAR) {
    SetBkColor(hdc, GetSysColor(COLOR_3DHILIGHT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
  }
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  SetBkColor(hdc, GetSysColor(COLOR_3DFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
}

LRESULT on_sys_command(HWND hwnd, WPARAM command, LPARAM lparam) {
  // The low four bits of the command are masked off before matching. Minimise, maximise and
  // restore go through show_window. SC_KEYMENU opens the system menu only for the space key and
  // only on a window with WS_SYSMENU. Unknown commands return 0.
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      return send_message(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
      show_window(hwnd, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      show_window(hwnd, SW_MAXIMIZE);
      return 0;
    case SC_RESTORE:
      show_window(hwnd, SW_RESTORE);
      return 0;
    case SC_KEYMENU:
      if (lparam == u' ' && (GetWindowLongW(hwnd, GWL_STYLE) & WS_SYSMENU)) track_system_menu(hwnd);
      return 0;
    default:
      return 0;
  }
}

UINT command_of_hit(WPARAM hit) {
  if (hit == HTCLOSE) return SC_CLOSE;
  if (hit == HTMINBUTTON) return SC_MINIMIZE;
  if (hit == HTMAXBUTTON) return SC_MAXIMIZE;
  return 0;
}

// A caption click runs in two halves. Button-down records the window only if the hit is close,
// minimise or maximise. Button-up sends the matching WM_SYSCOMMAND only on the same window with
// the same hit, so a press dragged off the button does nothing. Double-clicking the system-menu
// icon closes the window.
LRESULT on_nc_button(HWND hwnd, UINT message, WPARAM hit, LPARAM lparam) {
  if (message == WM_NCLBUTTONDOWN) {
    t_pressed_window = command_of_hit(hit) ? hwnd : nullptr;
    t_pressed_hit = hit;
    return 0;
  }
  if (message == WM_NCLBUTTONDBLCLK && hit == HTSYSMENU) return send_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, lparam);
  if (message == WM_NCLBUTTONUP && t_pressed_window == hwnd && t_pressed_hit == hit) {
    t_pressed_window = nullptr;
    return send_message(hwnd, WM_SYSCOMMAND, command_of_hit(hit), lparam);
  }
  return 0;
}

// A child asks its parent first, and a nonzero answer ends the handling, so a parent can set the
// cursor for its children. A left click on an error hit beeps. The class cursor is set only over
// the client area.
LRESULT on_set_cursor(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  const Facts facts = facts_of(hwnd);
  if (facts.child && send_message(facts.parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
  // The hit code is cast to short so negative codes such as HTERROR compare correctly.
  const auto hit = static_cast<short>(LOWORD(lparam));
  if (hit == HTERROR && HIWORD(lparam) == WM_LBUTTONDOWN) MessageBeep(0);
  if (hit == HTCLIENT && facts.cursor) SetCursor(facts.cursor);
  return FALSE;
}

// WM_MOVE and WM_SIZE are sent only when kNoClientMove and kNoClientSize are absent from the
// flags; both report the stored client rect. For the size kind, minimised is checked before
// maximised.
LRESULT on_window_pos_changed(HWND hwnd, LPARAM lparam) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
  RECT client{};
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    if (!window) return 0;
    client = window->client_rect;
  }
  if (!(pos->flags & kNoClientMove)) send_message(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  if (!(pos->flags & kNoClientSize)) {
    const DWORD style = facts_of(hwnd).style;
    const WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    send_message(hwnd, WM_SIZE, kind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  }
  return 0;
}

// F1 sends WM_HELP to the window itself, with its id and the cursor position. The default WM_HELP
// handling then passes it on to the parent.
LRESULT on_help_key(HWND hwnd) {
  HELPINFO info{};
  info.cbSize = sizeof(info);
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = static_cast<int>(facts_of(hwnd).id);
  info.hItemHandle = hwnd;
  info.MousePos = cursor_position();
  send_message(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  return 0;
}

// Children send the message to their parent and return its answer; top-level windows answer 0.
// This lets WM_HELP and WM_CONTEXTMENU travel up until a procedure handles them.
LRESULT forward_to_parent(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const Facts facts = facts_of(hwnd);
  return facts.child ? send_message(facts.parent, message, wparam, lparam) : 0;
}

// Get and set share one path. wparam picks the slot, ICON_BIG for the big icon and anything else
// for the small one. The old icon is returned in both cases, and WM_SETICON also stores lparam.
LRESULT on_icon(HWND hwnd, UINT message, WPARAM which, LPARAM lparam) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window) return 0;
  HICON& slot = which == ICON_BIG ? window->icon_big : window->icon_small;
  const HICON old = slot;
  if (message == WM_SETICON) slot = reinterpret_cast<HICON>(lparam);
  return reinterpret_cast<LRESULT>(old);
}

// A right click asks for the window's shortcut menu at the click, in screen coordinates.
LRESULT on_right_button_up(HWND hwnd, LPARAM lparam) {
  POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ClientToScreen(hwnd, &point);
  send_message(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(point.x, point.y));
  return 0;
}

LRESULT on_keys(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN && wparam == VK_F1) return on_help_key(hwnd);
  // Bit 29 of lparam is set when Alt is held. The close command goes to the top-level window, not
  // to the focused child.
  if (message == WM_SYSKEYDOWN && wparam == VK_F4 && (lparam & (LPARAM{1} << 29)))
    return send_message(root_of(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

}  // namespace

// Messages not listed here return 0.
LRESULT default_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE:
      return on_nc_create(hwnd, lparam);
    case WM_NCCALCSIZE:
      return on_nc_calc_size(hwnd, lparam);
    case WM_NCHITTEST:
      return nonclient_hit_test(hwnd, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_NCPAINT:
      paint_nonclient(hwnd);
      return 0;
    case WM_NCACTIVATE:
      set_caption_active(hwnd, wparam != 0);
      return TRUE;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
      return on_nc_button(hwnd, message, wparam, lparam);
    case WM_SETTEXT:
      return on_set_text(hwnd, lparam);
    case WM_GETTEXT:
      return on_get_text(hwnd, wparam, lparam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(stored_window_text(hwnd).size());
    case WM_PAINT: {
      // An empty BeginPaint/EndPaint validates the update region so WM_PAINT is not sent again.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
      return on_erase_background(hwnd, wparam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return on_ctl_color(message, wparam);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return on_sys_command(hwnd, wparam, lparam);
    case WM_ACTIVATE:
      // Focus is taken only on activation of a window that is not minimised; a nonzero HIWORD
      // means minimised.
      if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam)) set_focus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE: {
      const LRESULT parent_answer = forward_to_parent(hwnd, message, wparam, lparam);
      // A zero answer, or no parent, becomes MA_ACTIVATE.
      return parent_answer ? parent_answer : MA_ACTIVATE;
    }
    case WM_SETCURSOR:
      return on_set_cursor(hwnd, wparam, lparam);
    case WM_WINDOWPOSCHANGED:
      return on_window_pos_changed(hwnd, lparam);
    case WM_HELP:
    case WM_CONTEXTMENU:
      return forward_to_parent(hwnd, message, wparam, lparam);
    case WM_RBUTTONUP:
      return on_right_button_up(hwnd, lparam);
    case WM_SYSCHAR:
      // Alt+Space opens the system menu of the top-level window.
      if (wparam == u' ') send_message(root_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, u' ');
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return on_keys(hwnd, message, wparam, lparam);
    case WM_GETICON:
    case WM_SETICON:
      return on_icon(hwnd, message, wparam, lparam);
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_CANCELMODE:
      // Capture is released only if this window holds it.
      if (capture_window() == hwnd) ReleaseCapture();
      return 0;
    case WM_NOTIFYFORMAT:
      return IsWindowUnicode(hwnd) ? NFR_UNICODE : NFR_ANSI;
    default:
      return 0;
  }
}

}  // namespace vwin::user

using vwin::user::Charset;
using vwin::user::ProcRef;

namespace {

LRESULT CALLBACK default_proc_w(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return vwin::user::default_window_proc(hwnd, message, wparam, lparam);
}

}  // namespace

extern "C" {

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return vwin::user::default_window_proc(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // ANSI callers reach the Unicode default through call_proc with the ANSI charset, not by a
  // direct call.
  return vwin::user::call_proc(ProcRef{default_proc_w, Charset::unicode}, hWnd, Msg, wParam, lParam, Charset::ansi);
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // The previous procedure value is turned into a ProcRef with the caller's charset before it is
  // called.
  const ProcRef proc = vwin::user::proc_from_value(lpPrevWndFunc, Charset::ansi);
  return vwin::user::call_proc(proc, hWnd, Msg, wParam, lParam, Charset::ansi);
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const ProcRef proc = vwin::user::proc_from_value(lpPrevWndFunc, Charset::unicode);
  return vwin::user::call_proc(proc, hWnd, Msg, wParam, lParam, Charset::unicode);
}

}  // extern "C"
