// The up-down control (msctls_updown32): two arrows that step a position within a range. Each step asks
// the parent with UDN_DELTAPOS (which may cancel it or change the step), moves the position, writes it
// into the buddy window with UDS_SETBUDDYINT, and sends WM_VSCROLL (WM_HSCROLL with UDS_HORZ).
#include <algorithm>

#include "base/base.h"
#include "comctl/common.h"
#include "comctl/up_down_buddy.h"
#include "user/user.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

using user::control_of;

// Per-window state of one up-down control. min and max may come in either order, and max below min
// makes the up arrow count down. base is 10 or 16, the only values UDM_SETBASE accepts.
struct UpDownState : user::ControlState {
  int min = 100;  // the platform's default range runs from 100 down to 0
  int max = 0;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  int pressed = 0;  // +1 while the up arrow is held, -1 for the down arrow
};

DWORD style_of(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

// Clamps to the range whichever way round it is given: with min 100 and max 0, 150 becomes 100 and
// -5 becomes 0.
int clamp_to_range(const UpDownState& state, int value) {
  return std::clamp(value, std::min(state.min, state.max), std::max(state.min, state.max));
}

bool is_edit(HWND window) {
  WCHAR name[16]{};
  return window && GetClassNameW(window, name, 16) && iequals(std::u16string_view(name), u"Edit");
}

// Writes the position into the buddy only under UDS_SETBUDDYINT; decimal text gets thousands
// separators unless UDS_NOTHOUSANDS is set.
void show_in_buddy(HWND hwnd, const UpDownState& state) {
  if (state.buddy && (style_of(hwnd) & UDS_SETBUDDYINT))
    write_buddy_int(state.buddy, state.pos, state.base, !(style_of(hwnd) & UDS_NOTHOUSANDS));
}

// Takes the buddy's number as the position (the person may have typed one); false when it is not one.
bool read_from_buddy(HWND hwnd, UpDownState& state) {
  // Without a buddy that holds the number there is nothing to read, which counts as success; a
  // failed read leaves the position as it was.
  if (!state.buddy || !(style_of(hwnd) & UDS_SETBUDDYINT)) return true;
  int value = 0;
  if (!read_buddy_int(state.buddy, state.base, value)) return false;
  state.pos = clamp_to_range(state, value);
  return true;
}

// Returns the position held before the call, so UDM_SETPOS and UDM_SETPOS32 report the old value;
// the new one is clamped and shown in the buddy.
LRESULT set_position(HWND hwnd, UpDownState& state, int value) {
  const int previous = state.pos;
  state.pos = clamp_to_range(state, value);
  show_in_buddy(hwnd, state);
  return previous;
}

// One step of a person: +1 towards the maximum (up arrow), -1 towards the minimum.
void step(HWND hwnd, UpDownState& state, int direction) {
  // The buddy is read first so a step starts from any number typed into it; a failed read keeps
  // the old position.
  read_from_buddy(hwnd, state);
  NMUPDOWN change{};
  change.iPos = state.pos;
  // With an inverted range the up arrow lowers the number: min 100, max 0, position 5 and the up
  // arrow give a delta of -1 and position 4.
  change.iDelta = (state.max < state.min ? -direction : direction);
  // A nonzero reply cancels the move; the parent may also rewrite iDelta, which is read back
  // below.
  if (notify_parent(hwnd, UDN_DELTAPOS, &change.hdr) == 0) {
    int target = state.pos + change.iDelta;
    const int low = std::min(state.min, state.max);
    const int high = std::max(state.min, state.max);
    // Wrapping jumps to the opposite end instead of clamping: in the range 0 to 10, the up arrow
    // at position 10 gives 11, which wraps to 0.
    if (style_of(hwnd) & UDS_WRAP) target = target > high ? low : (target < low ? high : target);
    set_position(hwnd, state, target);
  }
  // The scroll message goes even when the parent cancelled the step, and it carries the current
  // position truncated to 16 bits.
  const HWND parent = GetParent(hwnd);
  const UINT message = (style_of(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  if (parent)
    SendMessageW(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(state.pos)),
                 reinterpret_cast<LPARAM>(hwnd));
}

void end_steps(HWND hwnd) {
  const HWND parent = GetParent(hwnd);
  const UINT message = (style_of(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  if (parent) SendMessageW(parent, message, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(hwnd));
}

// The arrow under a point: +1 for up (right with UDS_HORZ), -1 for down (left).
int arrow_at(HWND hwnd, POINT point) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Each arrow takes half of the client area: the right half is +1 when horizontal, the top half
  // is +1 otherwise.
  if (style_of(hwnd) & UDS_HORZ) return point.x >= client.right / 2 ? 1 : -1;
  return point.y < client.bottom / 2 ? 1 : -1;
}

// Unhooks the old buddy's keys before taking the new one, and a handle that is no window clears
// the buddy. The previous buddy is returned either way.
LRESULT set_buddy(HWND hwnd, UpDownState& state, HWND buddy) {
  const HWND previous = state.buddy;
  if (previous) unhook_buddy_keys(previous);
  state.buddy = IsWindow(buddy) ? buddy : nullptr;
  if (!state.buddy) return reinterpret_cast<LRESULT>(previous);
  const DWORD style = style_of(hwnd);
  if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) align_to_buddy(hwnd, state.buddy, (style & UDS_ALIGNRIGHT) != 0);
  if (style & UDS_ARROWKEYS) hook_buddy_keys(state.buddy, hwnd);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT get_range32(const UpDownState& state, WPARAM low, LPARAM high) {
  if (auto* out = reinterpret_cast<int*>(low)) *out = state.min;
  if (auto* out = reinterpret_cast<int*>(high)) *out = state.max;
  return 0;
}

LRESULT get_pos32(HWND hwnd, UpDownState& state, LPARAM error) {
  const bool read = read_from_buddy(hwnd, state);
  // The optional BOOL is set TRUE when the buddy text is not a number; the position returned is
  // then the last one held.
  if (auto* out = reinterpret_cast<BOOL*>(error)) *out = read ? FALSE : TRUE;
  return state.pos;
}

void paint(HWND hwnd, const UpDownState& state) {
  user::paint_control(hwnd, [&](HDC hdc, RECT client) {
    const bool horizontal = style_of(hwnd) & UDS_HORZ;
    RECT first = client;
    RECT second = client;
    if (horizontal)
      first.right = second.left = client.right / 2;
    else
      first.bottom = second.top = client.bottom / 2;
    const COLORREF color = GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const RECT* arrows[2] = {&first, &second};
    const user::ArrowDirection directions[2] = {horizontal ? user::ArrowDirection::left : user::ArrowDirection::up,
                                                horizontal ? user::ArrowDirection::right : user::ArrowDirection::down};
    // Maps pressed to the half drawn sunken: vertical up (+1) is the first, top half, and
    // horizontal right (+1) is the second, right half.
    const int pressed_index = state.pressed == 0 ? -1 : ((state.pressed > 0) != horizontal ? 0 : 1);
    for (int i = 0; i < 2; ++i) {
      RECT rect = *arrows[i];
      user::fill_sys(hdc, rect, COLOR_BTNFACE);
      DrawEdge(hdc, &rect, i == pressed_index ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      user::paint_arrow(hdc, *arrows[i], directions[i], color);
    }
  });
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UpDownState& state) {
  switch (message) {
    case WM_CREATE:
      if (style_of(hwnd) & UDS_AUTOBUDDY) set_buddy(hwnd, state, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case UDM_SETRANGE:
      // The 16-bit form packs the maximum in the low word and the minimum in the high word, each
      // sign-extended from short.
      state.max = static_cast<short>(LOWORD(lparam));
      state.min = static_cast<short>(HIWORD(lparam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(state.max), static_cast<WORD>(state.min));
    case UDM_SETRANGE32:
      state.min = static_cast<int>(wparam);
      state.max = static_cast<int>(lparam);
      return 0;
    case UDM_GETRANGE32:
      return get_range32(state, wparam, lparam);
    case UDM_SETPOS:
      return set_position(hwnd, state, static_cast<short>(LOWORD(lparam)));
    case UDM_GETPOS: {
      const bool read = read_from_buddy(hwnd, state);
      // The high word is 1 when the buddy text could not be read as a number.
      return MAKELONG(static_cast<WORD>(state.pos), read ? 0 : 1);
    }
    case UDM_SETPOS32:
      return set_position(hwnd, state, static_cast<int>(lparam));
    case UDM_GETPOS32:
      return get_pos32(hwnd, state, lparam);
    case UDM_SETBUDDY:
      return set_buddy(hwnd, state, reinterpret_cast<HWND>(wparam));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(state.buddy);
    case UDM_SETBASE: {
      // Only bases 10 and 16 are taken; any other leaves the base as it was and returns 0. A
      // change rewrites the buddy in the new base.
      if (wparam != 10 && wparam != 16) return 0;
      const int previous = state.base;
      state.base = static_cast<int>(wparam);
      show_in_buddy(hwnd, state);
      return previous;
    }
    case UDM_GETBASE:
      return state.base;
    case UDM_STEP_FROM_BUDDY:
      step(hwnd, state, static_cast<int>(static_cast<LONG_PTR>(wparam)));
      return 0;
    case UDM_END_STEPS_FROM_BUDDY:
      end_steps(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      if (is_edit(state.buddy)) SetFocus(state.buddy);  // the person goes on typing in the buddy
      // Capture keeps the button-up message coming here even when the button is released outside
      // the control.
      SetCapture(hwnd);
      // pressed is set before the repaint and the step, so the pressed arrow draws sunken and also
      // gives the step its direction.
      state.pressed = arrow_at(hwnd, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      InvalidateRect(hwnd, nullptr, FALSE);
      step(hwnd, state, state.pressed);
      return 0;
    case WM_LBUTTONUP:
      // A release without a press on the arrows is ignored.
      if (!state.pressed) return 0;
      state.pressed = 0;
      ReleaseCapture();
      InvalidateRect(hwnd, nullptr, FALSE);
      end_steps(hwnd);
      return 0;
    case WM_DESTROY:
      // Restores the buddy's own window procedure so it stops sending arrow keys to this control.
      if (state.buddy) unhook_buddy_keys(state.buddy);
      return 0;
    case WM_PAINT:
      paint(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      // The background is left unerased because painting fills both halves.
      return 1;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

LRESULT CALLBACK up_down_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto up_down = control_of<UpDownState>(hwnd);
  if (!up_down) return DefWindowProcW(hwnd, message, wparam, lparam);
  return handle(hwnd, message, wparam, lparam, *up_down);
}

}  // namespace vwin::comctl
