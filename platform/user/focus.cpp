/*
 * Tracks each thread's active and focus windows in its queue and sends the activation and focus
 * messages around every change. set_focus first activates the target's top-level window when that
 * window isn't active, and activate_window clears the focus when activation goes to no window.
 * release_focus_and_activation moves the focus out of a window to its parent and, for an active
 * top-level window, passes activation to next_active. The exported functions wrap these, and for
 * windows that foreign_window recognises, the foreground and bring-to-top calls only log an event.
 */
#include "user/focus.h"

#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "user/automation_hooks.h"
#include "user/input_state.h"
#include "user/messages.h"
#include "user/shared_windows.h"
#include "user/thread_queue.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_pos.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// A window that is still found but destroyed counts as not alive, so stale handles held in the
// queue are ignored.
bool alive(HWND hwnd) {
  WindowPtr window = find_window(hwnd);
  return window && window->life != Life::destroyed;
}

bool minimized(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window && (window->style & WS_MINIMIZE);
}

// A window may take the focus when neither it nor a parent is disabled or minimised.
bool can_take_focus(HWND hwnd) {
  UserLock lock(user_mutex());
  // Walks up through the parents; a top-level window ends the walk and passes only if its parent
  // is the desktop. A chain that never reaches a top-level window fails.
  for (WindowPtr window = find_window(hwnd); window; window = find_window(window->parent)) {
    if (window->style & (WS_MINIMIZE | WS_DISABLED)) return false;
    if (is_top_level(*window)) return window->parent == desktop_window();
  }
  return false;
}

void bring_to_top(HWND hwnd) {
  UserLock lock(user_mutex());
  if (WindowPtr desktop = find_window(desktop_window())) link_child(*desktop, hwnd, HWND_TOP);
}

// The window that becomes active when `leaving` goes: its owner, else the topmost other visible and
// enabled top-level window of the thread.
HWND next_active(HWND leaving) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(leaving);
  const DWORD thread = GetCurrentThreadId();
  // Excludes the leaving window and the windows it owns, as well as windows of other threads and
  // windows that are not alive, hidden or disabled.
  auto usable = [&](HWND hwnd) {
    WindowPtr candidate = find_window(hwnd);
    return candidate && hwnd != leaving && candidate->thread_id == thread && candidate->life == Life::alive &&
           (candidate->style & WS_VISIBLE) && !(candidate->style & WS_DISABLED) && candidate->owner != leaving;
  };
  if (window && window->owner && usable(window->owner)) return window->owner;
  for (HWND top : find_window(desktop_window())->children)
    if (usable(top)) return top;
  return nullptr;
}

}  // namespace

bool activate_window(HWND hwnd, ActivateBy by) {
  ThreadQueue& queue = this_queue();
  if (hwnd) hwnd = root_of(hwnd);
  // The old window comes from the queue only while it is alive. The foreground window is updated
  // even when activation doesn't change.
  HWND old = alive(queue.active) ? queue.active : nullptr;
  set_foreground_window(hwnd);
  if (old == hwnd) return true;
  // The old window is told it is losing activation before queue.active changes; the high word of
  // WM_ACTIVATE's wParam says whether it is minimised.
  if (old) {
    send_message(old, WM_NCACTIVATE, FALSE, 0);
    send_message(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimized(old)), reinterpret_cast<LPARAM>(hwnd));
  }
  queue.active = hwnd;
  // Activating no window also clears the focus.
  if (!hwnd) {
    if (queue.focus) set_focus(nullptr);
    return true;
  }
  bring_to_top(hwnd);
  send_message(hwnd, WM_NCACTIVATE, TRUE, 0);
  const WORD state = by == ActivateBy::mouse ? WA_CLICKACTIVE : WA_ACTIVE;
  send_message(hwnd, WM_ACTIVATE, MAKEWPARAM(state, minimized(hwnd)), reinterpret_cast<LPARAM>(old));
  return true;
}

HWND set_focus(HWND hwnd) {
  ThreadQueue& queue = this_queue();
  HWND old = alive(queue.focus) ? queue.focus : nullptr;
  if (hwnd) {
    WindowPtr window = get_window(hwnd);
    if (!window) return nullptr;
    // Focus can only be set on a window of the calling thread; otherwise ERROR_ACCESS_DENIED is
    // set.
    if (window->thread_id != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (!can_take_focus(hwnd)) return nullptr;
    const HWND top = root_of(hwnd);
    // Activation sends messages whose handlers can change the active and focus windows, so the
    // code checks that the target's top level really became active and reads the old focus again.
    if (top != queue.active) {
      activate_window(top, ActivateBy::program);
      if (root_of(hwnd) != queue.active) return nullptr;
      old = alive(queue.focus) ? queue.focus : nullptr;
    }
    if (old == hwnd) return old;
  }
  // queue.focus changes before WM_KILLFOCUS, so the losing window already sees the new focus. If
  // that handler moves the focus elsewhere, WM_SETFOCUS is not sent.
  queue.focus = hwnd;
  if (old) send_message(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (queue.focus != hwnd) return old;
  if (hwnd) send_message(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

void release_focus_and_activation(HWND hwnd) {
  ThreadQueue& queue = this_queue();
  const bool top = root_of(hwnd) == hwnd;
  // When the focus is this window or lies inside it, the focus goes to the parent. If that fails,
  // the focus is cleared; a top-level window's focus is cleared directly.
  if (queue.focus && (queue.focus == hwnd || is_descendant(hwnd, queue.focus))) {
    HWND parent = nullptr;
    if (!top) {
      UserLock lock(user_mutex());
      parent = find_window(hwnd)->parent;
    }
    if (!set_focus(parent) && parent) set_focus(nullptr);
  }
  if (top && queue.active == hwnd) activate_window(next_active(hwnd), ActivateBy::program);
}

}  // namespace vwin::user

extern "C" {

HWND WINAPI SetFocus(HWND hWnd) {
  return vwin::user::set_focus(hWnd);
}

HWND WINAPI GetFocus() {
  const HWND focus = vwin::user::this_queue().focus;
  // A stale handle in the queue gives null.
  return vwin::user::find_window(focus) ? focus : nullptr;
}

HWND WINAPI GetActiveWindow() {
  const HWND active = vwin::user::this_queue().active;
  return vwin::user::find_window(active) ? active : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
  using namespace vwin::user;
  const HWND old = GetActiveWindow();
  // A null hWnd is allowed and deactivates the thread's active window.
  if (hWnd && !get_window(hWnd)) return nullptr;
  activate_window(hWnd, ActivateBy::program);
  return old;
}

HWND WINAPI GetForegroundWindow() {
  return vwin::user::foreground_window();
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  using namespace vwin::user;
  // Foreign windows are only logged, and success is reported without any change.
  if (auto foreign = foreign_window(hWnd)) {
    log_event("foreground: \"" + vwin::to_utf8(foreign->title) + "\" of process " +
              std::to_string(foreign->process_id));
    return TRUE;
  }
  WindowPtr window = get_window(hWnd);
  if (!window) return FALSE;
  // For a window of another thread, only the foreground window changes; no activation messages are
  // sent.
  if (window->thread_id != GetCurrentThreadId()) {
    set_foreground_window(root_of(hWnd));
    return TRUE;
  }
  return activate_window(hWnd, ActivateBy::program) ? TRUE : FALSE;
}

BOOL WINAPI BringWindowToTop(HWND hWnd) {
  using namespace vwin::user;
  if (auto foreign = foreign_window(hWnd)) {
    log_event("bring to top: \"" + vwin::to_utf8(foreign->title) + "\" of process " +
              std::to_string(foreign->process_id));
    return TRUE;
  }
  if (!get_window(hWnd)) return FALSE;
  // Raises the window in z-order without moving or sizing it; a top-level window is also
  // activated.
  set_window_pos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (root_of(hWnd) == hWnd) activate_window(hWnd, ActivateBy::program);
  return TRUE;
}

}  // extern "C"
