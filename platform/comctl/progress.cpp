// The progress bar (msctls_progress32): a position within a range shown as a filled part, in blocks or
// (PBS_SMOOTH) as one bar, horizontally or (PBS_VERTICAL) from the bottom up.
#include <algorithm>

#include "comctl/common.h"
#include "user/user.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

// Runs a progress bar window whose ProgressState is found through user::control_of; messages
// arriving with no state go to DefWindowProcW. handle dispatches the PBM_ messages. Every position
// change goes through set_position, which clamps it to the range and repaints only on a change,
// and set_range re-clamps the current position. paint works out the filled length from low, high
// and pos each time, so nothing else needs updating.
constexpr COLORREF kDefaultColor = 0xFF000000;  // CLR_DEFAULT: the system colours

struct ProgressState : user::ControlState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = kDefaultColor;
  COLORREF background = kDefaultColor;
};

LRESULT set_position(HWND hwnd, ProgressState& state, int value) {
  const int previous = state.pos;
  // Clamped to low through max(low, high), so with high below low the position stays at low; range
  // 0 to 100 and 150 gives 100.
  state.pos = std::clamp(value, state.low, std::max(state.low, state.high));
  // Repaints without erasing; WM_ERASEBKGND is answered too, and paint fills the whole area
  // itself.
  if (state.pos != previous) InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

LRESULT set_range(HWND hwnd, ProgressState& state, int low, int high) {
  // The old range comes back packed as two 16-bit halves, so values beyond 16 bits lose their
  // upper bits.
  const LRESULT previous = MAKELONG(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
  state.low = low;
  state.high = high;
  // Re-clamps the position to the new range; the next line repaints even when the position didn't
  // move.
  set_position(hwnd, state, state.pos);
  InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

LRESULT get_range(const ProgressState& state, WPARAM want_low, LPARAM range) {
  // The PBRANGE is filled only when lparam is non-null.
  if (auto* out = reinterpret_cast<PBRANGE*>(range)) *out = PBRANGE{state.low, state.high};
  return want_low ? state.low : state.high;
}

LRESULT exchange_color(HWND hwnd, COLORREF& field, LPARAM value) {
  const COLORREF previous = field;
  field = static_cast<COLORREF>(value);
  InvalidateRect(hwnd, nullptr, FALSE);
  return static_cast<LRESULT>(previous);
}

void paint(HWND hwnd, const ProgressState& state) {
  user::paint_control(hwnd, [&](HDC hdc, RECT client) {
    DrawEdge(hdc, &client, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (state.background == kDefaultColor)
      user::fill_sys(hdc, client, COLOR_BTNFACE);
    else
      user::fill_color(hdc, client, state.background);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const bool vertical = style & PBS_VERTICAL;
    const int length = vertical ? user::rect_height(client) : user::rect_width(client);
    const int filled =
        static_cast<int>(static_cast<long long>(state.pos - state.low) * length / std::max(1, state.high - state.low));
    const COLORREF color = state.bar == kDefaultColor ? GetSysColor(COLOR_HIGHLIGHT) : state.bar;
    const int block = (style & PBS_SMOOTH)
                          ? length
                          : std::max(2, (vertical ? user::rect_width(client) : user::rect_height(client)) * 2 / 3);
    for (int start = 0; start < filled; start += block + ((style & PBS_SMOOTH) ? 0 : 2)) {
      const int end = std::min(filled, start + block);
      // A vertical bar fills from the bottom.
      const RECT part = vertical ? RECT{client.left, client.bottom - end, client.right, client.bottom - start}
                                 : RECT{client.left + start, client.top, client.left + end, client.bottom};
      user::fill_color(hdc, part, color);
    }
  });
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, ProgressState& state) {
  switch (message) {
    case PBM_SETRANGE:
      // The 16-bit halves of lparam are read as unsigned values.
      return set_range(hwnd, state, LOWORD(lparam), HIWORD(lparam));
    case PBM_SETRANGE32:
      return set_range(hwnd, state, static_cast<int>(wparam), static_cast<int>(lparam));
    case PBM_GETRANGE:
      return get_range(state, wparam, lparam);
    case PBM_SETPOS:
      return set_position(hwnd, state, static_cast<int>(wparam));
    case PBM_GETPOS:
      return state.pos;
    case PBM_DELTAPOS:
      return set_position(hwnd, state, state.pos + static_cast<int>(wparam));
    case PBM_SETSTEP: {
      const int previous = state.step;
      state.step = static_cast<int>(wparam);
      return previous;
    }
    case PBM_STEPIT: {
      // Stepping past the end starts again from the beginning.
      const int next = state.pos + state.step;
      // Range 0 to 100, pos 95 and step 10 give 105, which wraps to 0 + 5 = 5.
      return set_position(hwnd, state, next > state.high ? state.low + (next - state.high) : next);
    }
    case PBM_SETBARCOLOR:
      return exchange_color(hwnd, state.bar, lparam);
    case PBM_SETBKCOLOR:
      return exchange_color(hwnd, state.background, lparam);
    case WM_PAINT:
      paint(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

LRESULT CALLBACK progress_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto progress = user::control_of<ProgressState>(hwnd);
  // Messages without a ProgressState get the default handling.
  if (!progress) return DefWindowProcW(hwnd, message, wparam, lparam);
  return handle(hwnd, message, wparam, lparam, *progress);
}

}  // namespace vwin::comctl
