/*
 * Keeps one process-wide record of the simulated devices (cursor point, a 256-entry key table, and
 * the foreground and capture handles) behind a single mutex. It also hands each input event to the
 * queue of the thread that should read it. push_input picks that thread through target_queue:
 * keyboard events follow the foreground window, and mouse events follow the capture window, or
 * else the first visible top-level window whose rectangle holds the point. Handles read back are
 * checked against the live window table, so a window that has gone reads as null.
 */
#include "user/input_state.h"

#include <array>
#include <mutex>

#include "processthreadsapi.h"
#include "user/user_lock.h"
#include "user/window.h"

namespace vwin::user {
namespace {

// The one record of device state; every field is read and written only under `mutex`, through the
// accessors below.
struct Hardware {
  std::mutex mutex;
  POINT cursor{};
  std::array<BYTE, 256> keys{};
  HWND foreground = nullptr;
  HWND capture = nullptr;
};

// A function-local static, so it is built on first use and shared by every thread.
Hardware& hardware() {
  static Hardware instance;
  return instance;
}

// A null handle, or one no longer in the window table, gives zero, which target_queue treats as no
// thread to take the event.
DWORD thread_of(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window ? window->thread_id : 0;
}

// The top-level window whose rectangle holds the point: its thread gets the mouse event (the thread
// finds the exact window by hit testing when it retrieves the event).
HWND top_level_at(POINT point) {
  UserLock lock(user_mutex());
  // Walks the desktop's children in their stored order and returns the first visible one holding
  // the point; right and bottom edges are exclusive, so a point at x == right misses.
  for (HWND top : find_window(desktop_window())->children) {
    WindowPtr window = find_window(top);
    if (!window || !(window->style & WS_VISIBLE)) continue;
    const RECT& rect = window->window_rect;
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) return top;
  }
  return nullptr;
}

// Targets on the calling thread return this_queue_ptr, other threads go through queue_of_thread,
// and no window found gives null.
std::shared_ptr<ThreadQueue> target_queue(const InputEvent& event) {
  const bool keyboard = event.kind == InputKind::key_down || event.kind == InputKind::key_up;
  HWND hwnd = nullptr;
  if (keyboard) {
    hwnd = foreground_window();
  } else {
    hwnd = capture_window();
    if (!hwnd) hwnd = top_level_at(event.point);
  }
  const DWORD thread = thread_of(hwnd);
  if (thread == GetCurrentThreadId()) return this_queue_ptr();
  return thread ? queue_of_thread(thread) : nullptr;
}

}  // namespace

POINT cursor_position() {
  std::lock_guard lock(hardware().mutex);
  return hardware().cursor;
}

void set_cursor_position(POINT point) {
  std::lock_guard lock(hardware().mutex);
  hardware().cursor = point;
}

BYTE async_key(int vk) {
  std::lock_guard lock(hardware().mutex);
  // Masking with 0xFF keeps any virtual-key value inside the 256-entry table.
  return hardware().keys[static_cast<std::size_t>(vk & 0xFF)];
}

void set_async_key(int vk, bool down) {
  std::lock_guard lock(hardware().mutex);
  BYTE& key = hardware().keys[static_cast<std::size_t>(vk & 0xFF)];
  // Only an up-to-down transition flips the toggle bit, so a repeated press while held leaves it
  // alone. For example, 0x00 then down gives 0x81, up gives 0x01, and down again gives 0x80.
  if (down && !(key & 0x80)) key ^= 0x01;
  key = static_cast<BYTE>((key & 0x01) | (down ? 0x80 : 0));
}

// The window handles kept here are checked when read: a window may have gone since.
HWND checked(HWND Hardware::*field) {
  HWND hwnd = nullptr;
  {
    std::lock_guard lock(hardware().mutex);
    hwnd = hardware().*field;
  }
  // The handle is copied under the mutex and checked after it is released; a window gone from the
  // table reads as null while the stale value stays stored.
  return hwnd && find_window(hwnd) ? hwnd : nullptr;
}

void store(HWND Hardware::*field, HWND hwnd) {
  std::lock_guard lock(hardware().mutex);
  hardware().*field = hwnd;
}

HWND foreground_window() {
  return checked(&Hardware::foreground);
}
void set_foreground_window(HWND hwnd) {
  store(&Hardware::foreground, hwnd);
}
HWND capture_window() {
  return checked(&Hardware::capture);
}
void set_capture_window(HWND hwnd) {
  store(&Hardware::capture, hwnd);
}

bool push_input(const InputEvent& event) {
  auto queue = target_queue(event);
  if (!queue) return false;
  std::lock_guard lock(queue->mutex);
  // A queue marked not alive drops the event and returns false, the same answer as having no
  // queue.
  if (!queue->alive) return false;
  queue->input.push_back(event);
  queue->wake.notify_all();
  return true;
}

}  // namespace vwin::user
