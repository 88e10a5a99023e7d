/*
 * Turns raw keyboard and mouse events from a thread's queue into window messages. Keys go to the
 * focus window, or to the active window when nothing has the focus, with the thread's key-state
 * table updated and the transition bits built into lParam. Mouse events go to the capture window
 * or are hit-tested down the window tree with WM_NCHITTEST, with WM_SETCURSOR and WM_MOUSEACTIVATE
 * sent and double clicks detected. Key bits, the cursor position and the last click change only
 * when remove is true, so routing the same event again during a peek sees the same state.
 */
#include "user/input_routing.h"

#include <cstdlib>

#include "base/base.h"
#include "processthreadsapi.h"
#include "user/focus.h"
#include "user/input_state.h"
#include "user/messages.h"
#include "user/metrics.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"

namespace vwin::user {
namespace {

// Two presses within 500 ms can form a double click.
constexpr std::uint64_t kDoubleClickMs = 500;

struct ChildCandidate {
  HWND hwnd;
  bool disabled;
};

// Visible children of `parent` that contain the screen point, top of the Z order first.
std::vector<ChildCandidate> children_at(HWND parent, POINT screen) {
  UserLock lock(user_mutex());
  std::vector<ChildCandidate> result;
  WindowPtr window = find_window(parent);
  if (!window) return result;
  for (HWND child : window->children) {
    WindowPtr candidate = find_window(child);
    if (!candidate || !(candidate->style & WS_VISIBLE)) continue;
    const RECT rect = window_rect_on_screen(child);
    if (screen.x < rect.left || screen.x >= rect.right || screen.y < rect.top || screen.y >= rect.bottom) continue;
    result.push_back({child, (candidate->style & WS_DISABLED) != 0});
  }
  return result;
}

int hit_test(HWND hwnd, POINT screen) {
  return static_cast<int>(send_message(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

// Descends from a window whose client area holds the point into the child that takes it.
HWND descend(HWND parent, POINT screen, int& hit) {
  for (const ChildCandidate& child : children_at(parent, screen)) {
    if (child.disabled) continue;
    const int child_hit = hit_test(child.hwnd, screen);
    if (child_hit == HTTRANSPARENT) continue;
    hit = child_hit;
    return child_hit == HTCLIENT ? descend(child.hwnd, screen, hit) : child.hwnd;
  }
  return parent;
}

// In each key-state byte, 0x80 means down and 0x01 is the toggle.
BYTE key_flags(const ThreadQueue& queue, int vk) {
  return queue.keys[static_cast<std::size_t>(vk)];
}

WPARAM mouse_key_flags(const ThreadQueue& queue) {
  WPARAM flags = 0;
  if (key_flags(queue, VK_LBUTTON) & 0x80) flags |= MK_LBUTTON;
  if (key_flags(queue, VK_RBUTTON) & 0x80) flags |= MK_RBUTTON;
  if (key_flags(queue, VK_MBUTTON) & 0x80) flags |= MK_MBUTTON;
  if (key_flags(queue, VK_SHIFT) & 0x80) flags |= MK_SHIFT;
  if (key_flags(queue, VK_CONTROL) & 0x80) flags |= MK_CONTROL;
  return flags;
}

void set_key(ThreadQueue& queue, int vk, bool down) {
  BYTE& key = queue.keys[static_cast<std::size_t>(vk)];
  // The toggle flips only on a fresh press, not on auto-repeat: 0x00 pressed gives 0x81, released
  // gives 0x01, and pressed again gives 0x80.
  if (down && !(key & 0x80)) key ^= 0x01;
  key = static_cast<BYTE>((key & 0x01) | (down ? 0x80 : 0));
}

void update_key_state(ThreadQueue& queue, UINT vk, bool down) {
  set_key(queue, static_cast<int>(vk), down);
  // The generic modifiers also set their left-hand variant, so both entries agree.
  if (vk == VK_SHIFT) set_key(queue, VK_LSHIFT, down);
  if (vk == VK_CONTROL) set_key(queue, VK_LCONTROL, down);
  if (vk == VK_MENU) set_key(queue, VK_LMENU, down);
}

UINT button_vk(MouseButton button) {
  if (button == MouseButton::right) return VK_RBUTTON;
  return button == MouseButton::middle ? VK_MBUTTON : VK_LBUTTON;
}

Routed route_key(ThreadQueue& queue, const InputEvent& event, MSG& msg, bool remove) {
  const bool down = event.kind == InputKind::key_down;
  // Alt counts as held if it was already down or if this event is Alt going down.
  const bool alt = (key_flags(queue, VK_MENU) & 0x80) || (down && event.vk == VK_MENU);
  const bool was_down = key_flags(queue, static_cast<int>(event.vk)) & 0x80;
  HWND target = queue.focus;
  // System messages are used with Alt, for F10, or when no window has the focus and keys go to the
  // active window.
  const bool system = alt || event.vk == VK_F10 || !target;
  if (!target) target = queue.active;
  if (remove) {
    update_key_state(queue, event.vk, down);
    if (event.vk == VK_PACKET) queue.packet_character = event.character;
  }
  // With neither focus nor an active window the event is dropped, although a removal has already
  // recorded its key state.
  if (!target) return Routed::discarded;
  // The repeat count is 1. Bit 29 is set when Alt is involved, bit 30 when the key was already
  // down (always true for a release), and bit 31 for a release. A first press of A gives 1, and
  // holding it gives 1 | 1<<30.
  LPARAM lparam = 1;
  if (alt && !(event.vk == VK_MENU && !down && !was_down)) lparam |= LPARAM{1} << 29;
  if (!down || was_down) lparam |= LPARAM{1} << 30;
  if (!down) lparam |= LPARAM{1} << 31;
  msg = MSG{};
  msg.hwnd = target;
  msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  msg.wParam = event.vk;
  msg.lParam = lparam;
  return Routed::message;
}

bool wants_double_clicks(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window && window->window_class && (window->window_class->style & CS_DBLCLKS);
}

UINT mouse_message(const InputEvent& event, bool client) {
  // Right and middle messages sit 3 and 6 above the left ones, in both the client and the
  // non-client ranges.
  const int offset = event.button == MouseButton::right ? 3 : event.button == MouseButton::middle ? 6 : 0;
  switch (event.kind) {
    case InputKind::button_down:
      return static_cast<UINT>((client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN) + offset);
    case InputKind::button_up:
      return static_cast<UINT>((client ? WM_LBUTTONUP : WM_NCLBUTTONUP) + offset);
    default:
      return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  }
}

// A press close in time and place to the previous one on the same window is a double click.
bool is_double_click(ThreadQueue& queue, HWND hwnd, UINT message, POINT point) {
  const std::uint64_t now = clock::now_ms();
  // The distance limit is half the SM_CXDOUBLECLK and SM_CYDOUBLECLK box in each direction; a box
  // 4 pixels wide allows up to 2 pixels either way.
  return queue.last_click_window == hwnd && queue.last_click_message == message &&
         now - queue.last_click_time <= kDoubleClickMs &&
         std::abs(point.x - queue.last_click_point.x) <= system_metric(SM_CXDOUBLECLK) / 2 &&
         std::abs(point.y - queue.last_click_point.y) <= system_metric(SM_CYDOUBLECLK) / 2;
}

// A click on a window whose top-level window is not active activates it, unless it answers otherwise.
bool activate_on_click(ThreadQueue& queue, HWND hwnd, int hit, UINT message) {
  const HWND top = root_of(hwnd);
  // A window with no root, or one whose top-level window is already active, is processed without
  // asking.
  if (!top || top == queue.active) return true;
  const LRESULT answer = send_message(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, message));
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) activate_window(top, ActivateBy::mouse);
  // The click goes on unless the answer asks to eat it; the ...ANDEAT answers drop it whether or
  // not activation happened.
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

Routed route_mouse(ThreadQueue& queue, const InputEvent& event, MSG& msg, bool remove) {
  int hit = HTCLIENT;
  // The capture window takes every mouse event with hit left at HTCLIENT, so captured messages
  // carry client coordinates.
  HWND captured = capture_window();
  HWND target = captured;
  if (!target) target = window_at_point(event.point, hit);
  if (remove) {
    set_cursor_position(event.point);
    if (event.kind != InputKind::mouse_move)
      update_key_state(queue, button_vk(event.button), event.kind == InputKind::button_down);
  }
  // window_at_point reports HTERROR for a disabled top-level window and HTNOWHERE when no window
  // is under the point; a hit test can also return either code.
  if (!target || hit == HTERROR || hit == HTNOWHERE) return Routed::discarded;
  const bool client = hit == HTCLIENT;
  UINT message = mouse_message(event, client);
  // WM_SETCURSOR is not sent while the mouse is captured.
  if (remove && !captured)
    send_message(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
  if (remove && event.kind == InputKind::button_down) {
    if (!activate_on_click(queue, target, hit, message)) return Routed::discarded;
    const bool twice = is_double_click(queue, target, message, event.point);
    // A client double click needs CS_DBLCLKS on the window class; non-client double clicks always
    // qualify.
    if (twice && (!client || wants_double_clicks(target))) message += 2;  // ...DOWN -> ...DBLCLK
    // After a double click the last window is cleared, so a third press starts a new pair. The
    // plain DOWN code is recorded even after a double click, so the next press compares against
    // it.
    queue.last_click_window = twice ? nullptr : target;
    queue.last_click_message = mouse_message(event, client);
    queue.last_click_time = clock::now_ms();
    queue.last_click_point = event.point;
  }
  msg = MSG{};
  msg.hwnd = target;
  msg.message = message;
  // Client messages carry the mouse key flags and client coordinates; non-client messages carry
  // the hit code and screen coordinates.
  if (client) {
    const POINT origin = client_origin_on_screen(target);
    msg.wParam = mouse_key_flags(queue);
    msg.lParam = MAKELPARAM(event.point.x - origin.x, event.point.y - origin.y);
  } else {
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = MAKELPARAM(event.point.x, event.point.y);
  }
  return Routed::message;
}

}  // namespace

// Top-level windows are tried in order. A disabled one under the point takes the event as HTERROR
// and ends the search, while an HTTRANSPARENT one lets the next window try.
HWND window_at_point(POINT screen, int& hit) {
  hit = HTNOWHERE;
  for (const ChildCandidate& top : children_at(desktop_window(), screen)) {
    if (top.disabled) {
      hit = HTERROR;
      return top.hwnd;
    }
    hit = hit_test(top.hwnd, screen);
    if (hit == HTTRANSPARENT) continue;
    return hit == HTCLIENT ? descend(top.hwnd, screen, hit) : top.hwnd;
  }
  return nullptr;
}

// Key events go to route_key, and every other kind, mouse moves included, goes to route_mouse.
Routed route_input(ThreadQueue& queue, const InputEvent& event, MSG& msg, bool remove) {
  if (event.kind == InputKind::key_down || event.kind == InputKind::key_up) return route_key(queue, event, msg, remove);
  return route_mouse(queue, event, msg, remove);
}

}  // namespace vwin::user
