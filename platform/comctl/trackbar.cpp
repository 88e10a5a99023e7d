// The trackbar (msctls_trackbar32): a thumb on a channel between a minimum and a maximum. Dragging the
// thumb sends TB_THUMBTRACK at each move and TB_THUMBPOSITION on release, a click beside the thumb moves
// it by a page, the arrow keys by a line; every action ends with TB_ENDTRACK. The parent receives them
// as WM_HSCROLL (WM_VSCROLL for a vertical trackbar).
#include <algorithm>

#include "comctl/common.h"
#include "comctl/trackbar_layout.h"
#include "user/user.h"

namespace vwin::comctl {
namespace {

using user::Control;
using user::control_of;

// `range` holds min, max and pos. The page starts at 20 until a range sets it. `dragging` and
// `paging` record what the held mouse button started.
struct TrackbarState : user::ControlState {
  TrackRange range;
  int page = 20;
  bool page_set = false;  // TBM_SETPAGESIZE fixes the page; otherwise it is a fifth of the range
  int line = 1;
  int tic_frequency = 1;
  bool dragging = false;
  bool paging = false;
};

bool vertical(HWND hwnd) {
  return GetWindowLongW(hwnd, GWL_STYLE) & TBS_VERT;
}

void notify(HWND hwnd, UINT code, int pos) {
  const HWND parent = GetParent(hwnd);
  if (!parent) return;
  // Only TB_THUMBTRACK and TB_THUMBPOSITION carry the position, in the high word, which holds only
  // its low 16 bits; other codes send 0. lParam is the trackbar itself.
  const WPARAM wparam = MAKEWPARAM(code, (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? pos : 0);
  SendMessageW(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, wparam, reinterpret_cast<LPARAM>(hwnd));
}

// The layout is recomputed from the current client area on every call, so a resize takes effect
// without cached state.
TrackLayout layout_of(HWND hwnd, const TrackbarState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return track_layout(client, vertical(hwnd), state.range);
}

bool set_position(HWND hwnd, TrackbarState& state, int pos) {
  // The upper bound is max(min, max), so a range with max below min pins the position at min. For
  // 0..100, 130 becomes 100.
  pos = std::clamp(pos, state.range.min, std::max(state.range.min, state.range.max));
  // Returns whether the position moved, and repaints only then.
  if (pos == state.range.pos) return false;
  state.range.pos = pos;
  InvalidateRect(hwnd, nullptr, FALSE);
  return true;
}

void set_range(HWND hwnd, TrackbarState& state, int min, int max, bool redraw) {
  state.range.min = min;
  state.range.max = max;
  // Unless the page was fixed, it is a fifth of the span with a floor of 1: 0..100 gives 20, 0..3
  // gives 1. The position is re-clamped without any notification.
  if (!state.page_set) state.page = std::max(1, (max - min) / 5);
  state.range.pos = std::clamp(state.range.pos, min, std::max(min, max));
  if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

// A person's step: moves the thumb and tells the parent.
void step(HWND hwnd, TrackbarState& state, UINT code, int pos) {
  // The parent is told even when clamping kept the position still, as at either end; it receives
  // the resulting position.
  set_position(hwnd, state, pos);
  notify(hwnd, code, state.range.pos);
}

void on_button_down(HWND hwnd, TrackbarState& state, POINT point) {
  // Capture makes the following moves and the release come here even outside the control.
  SetFocus(hwnd);
  SetCapture(hwnd);
  const TrackLayout layout = layout_of(hwnd, state);
  // Pressing on the thumb starts a drag without moving it.
  if (PtInRect(&layout.thumb, point)) {
    state.dragging = true;
    return;
  }
  state.paging = true;
  const int along = vertical(hwnd) ? point.y : point.x;
  const int thumb_start = vertical(hwnd) ? layout.thumb.top : layout.thumb.left;
  // Off the thumb, the side of the click decides: before the thumb pages toward the minimum, after
  // it toward the maximum, one page per press.
  if (along < thumb_start)
    step(hwnd, state, TB_PAGEUP, state.range.pos - state.page);
  else
    step(hwnd, state, TB_PAGEDOWN, state.range.pos + state.page);
}

void on_mouse_move(HWND hwnd, TrackbarState& state, POINT point) {
  if (!state.dragging) return;
  const int pos = position_at(layout_of(hwnd, state), vertical(hwnd), state.range, point);
  // TB_THUMBTRACK is sent only when the drag actually changes the position.
  if (set_position(hwnd, state, pos)) notify(hwnd, TB_THUMBTRACK, state.range.pos);
}

void on_button_up(HWND hwnd, TrackbarState& state) {
  if (!state.dragging && !state.paging) return;
  // A drag ends with TB_THUMBPOSITION then TB_ENDTRACK; a page press ends with TB_ENDTRACK alone.
  if (state.dragging) notify(hwnd, TB_THUMBPOSITION, state.range.pos);
  state.dragging = state.paging = false;
  ReleaseCapture();
  notify(hwnd, TB_ENDTRACK, state.range.pos);
}

bool on_key(HWND hwnd, TrackbarState& state, WPARAM key) {
  const int pos = state.range.pos;
  switch (key) {
    // Left and Up both move toward the minimum, whatever the orientation; Home and End jump to the
    // ends.
    case VK_LEFT:
    case VK_UP:
      step(hwnd, state, TB_LINEUP, pos - state.line);
      return true;
    case VK_RIGHT:
    case VK_DOWN:
      step(hwnd, state, TB_LINEDOWN, pos + state.line);
      return true;
    case VK_PRIOR:
      step(hwnd, state, TB_PAGEUP, pos - state.page);
      return true;
    case VK_NEXT:
      step(hwnd, state, TB_PAGEDOWN, pos + state.page);
      return true;
    case VK_HOME:
      step(hwnd, state, TB_TOP, state.range.min);
      return true;
    case VK_END:
      step(hwnd, state, TB_BOTTOM, state.range.max);
      return true;
    // Returning false hands other keys to DefWindowProcW.
    default:
      return false;
  }
}

// Stores the new value and returns the old one, as the set messages report it.
LRESULT exchange(int& field, LPARAM value) {
  const int previous = field;
  field = static_cast<int>(value);
  return previous;
}

LRESULT copy_rect(const RECT& rect, LPARAM target) {
  // A null target is ignored.
  if (auto* out = reinterpret_cast<RECT*>(target)) *out = rect;
  return 0;
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, TrackbarState& state) {
  // Decoded for every message but used only by the mouse cases.
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case TBM_GETPOS:
      return state.range.pos;
    case TBM_GETRANGEMIN:
      return state.range.min;
    case TBM_GETRANGEMAX:
      return state.range.max;
    case TBM_SETPOS:
      // Moving the position by message notifies nobody; wParam is ignored.
      set_position(hwnd, state, static_cast<int>(lparam));
      return 0;
    case TBM_SETRANGE:
      // The range is two signed 16-bit halves, min in the low word and max in the high; wParam
      // asks for a repaint.
      set_range(hwnd, state, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)), wparam);
      return 0;
    case TBM_SETRANGEMIN:
      set_range(hwnd, state, static_cast<int>(lparam), state.range.max, wparam);
      return 0;
    case TBM_SETRANGEMAX:
      set_range(hwnd, state, state.range.min, static_cast<int>(lparam), wparam);
      return 0;
    case TBM_SETPAGESIZE:
      // Once set, the page stays fixed; later range changes no longer derive it.
      state.page_set = true;
      return exchange(state.page, lparam);
    case TBM_GETPAGESIZE:
      return state.page;
    case TBM_SETLINESIZE:
      return exchange(state.line, lparam);
    case TBM_GETLINESIZE:
      return state.line;
    case TBM_SETTICFREQ:
      // The frequency comes from wParam and is never below 1.
      state.tic_frequency = std::max(1, static_cast<int>(wparam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case TBM_GETTHUMBRECT:
      return copy_rect(layout_of(hwnd, state).thumb, lparam);
    case TBM_GETCHANNELRECT:
      return copy_rect(layout_of(hwnd, state).channel, lparam);
    case WM_LBUTTONDOWN:
      on_button_down(hwnd, state, point);
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(hwnd, state, point);
      return 0;
    case WM_LBUTTONUP:
      on_button_up(hwnd, state);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing capture to another window ends a drag or page press without sending TB_ENDTRACK.
      if (reinterpret_cast<HWND>(lparam) != hwnd) state.dragging = state.paging = false;
      return 0;
    case WM_KEYDOWN:
      return on_key(hwnd, state, wparam) ? 0 : DefWindowProcW(hwnd, message, wparam, lparam);
    case WM_KEYUP:
      // Releasing any navigation key ends its track with TB_ENDTRACK; the key-down only stepped.
      if (wparam == VK_LEFT || wparam == VK_RIGHT || wparam == VK_UP || wparam == VK_DOWN || wparam == VK_PRIOR ||
          wparam == VK_NEXT || wparam == VK_HOME || wparam == VK_END)
        notify(hwnd, TB_ENDTRACK, state.range.pos);
      return 0;
    case WM_GETDLGCODE:
      // Claiming the arrow keys keeps dialog navigation from taking them away from the trackbar.
      return DLGC_WANTARROWS;
    case WM_PAINT:
      user::paint_control(hwnd, [&](HDC hdc, RECT client) {
        paint_trackbar(hwnd, hdc, client, layout_of(hwnd, state), state.range, state.tic_frequency);
      });
      return 0;
    case WM_ERASEBKGND:
      // The background is left to WM_PAINT.
      return 1;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

LRESULT CALLBACK trackbar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto trackbar = control_of<TrackbarState>(hwnd);
  // A window with no state attached gets default handling only.
  if (!trackbar) return DefWindowProcW(hwnd, message, wparam, lparam);
  return handle(hwnd, message, wparam, lparam, *trackbar);
}

}  // namespace vwin::comctl
