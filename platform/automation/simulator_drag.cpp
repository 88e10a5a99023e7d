// Dragging as a person does: the button goes down at one point, the mouse moves in steps while it is held
// and the button comes up at the end. A trackbar is dragged by its thumb until it shows the position
// wanted, as a person watches the value while dragging.
#include <cstdlib>

#include "automation/simulator.h"
#include "commctrl.h"
#include "user/user.h"

namespace vwin::user::sim {
namespace {

constexpr int kDragSteps = 4;
constexpr int kMaxArrowPresses = 8;

void push_mouse(InputKind kind, POINT point) {
  if (kind != InputKind::mouse_move) set_async_key(VK_LBUTTON, kind == InputKind::button_down);
  InputEvent event;
  event.kind = kind;
  event.point = point;
  push_input(event);
  settle();
}

POINT between(POINT from, POINT to, int step, int steps) {
  return POINT{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
}

LRESULT trackbar_position(HWND trackbar) {
  return SendMessageW(trackbar, TBM_GETPOS, 0, 0);
}

}  // namespace

void drag(POINT from, POINT to) {
  push_mouse(InputKind::mouse_move, from);
  push_mouse(InputKind::button_down, from);
  for (int step = 1; step <= kDragSteps; ++step) push_mouse(InputKind::mouse_move, between(from, to, step, kDragSteps));
  push_mouse(InputKind::button_up, to);
}

bool drag_trackbar(HWND trackbar, int position) {
  const LRESULT low = SendMessageW(trackbar, TBM_GETRANGEMIN, 0, 0);
  const LRESULT high = SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0);
  if (position < low || position > high) return false;
  const bool vertical = GetWindowLongW(trackbar, GWL_STYLE) & TBS_VERT;
  RECT thumb{};
  RECT channel{};
  SendMessageW(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  SendMessageW(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  POINT at{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  ClientToScreen(trackbar, &at);
  push_mouse(InputKind::mouse_move, at);
  push_mouse(InputKind::button_down, at);
  // Move a pixel at a time towards the position until the thumb shows it, within the channel's length.
  LONG& along = vertical ? at.y : at.x;
  const long length = vertical ? channel.bottom - channel.top : channel.right - channel.left;
  for (long moves = 0; trackbar_position(trackbar) != position && moves <= 2 * length + 2; ++moves) {
    along += trackbar_position(trackbar) < position ? 1 : -1;
    push_mouse(InputKind::mouse_move, at);
  }
  push_mouse(InputKind::button_up, at);
  // A long range has positions no pixel reaches; the person finishes with the arrow keys.
  for (int presses = 0; trackbar_position(trackbar) != position && presses < kMaxArrowPresses; ++presses) {
    const bool up = trackbar_position(trackbar) < position;
    press(vertical ? (up ? VK_DOWN : VK_UP) : (up ? VK_RIGHT : VK_LEFT));
  }
  return trackbar_position(trackbar) == position;
}

}  // namespace vwin::user::sim
