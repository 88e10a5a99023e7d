// Visible, enabled, minimised and maximised states.
#include "user/focus.h"
#include "user/messages.h"
#include "user/shared_windows.h"
#include "user/thread_queue.h"
#include "user/user_lock.h"
#include "user/window.h"

using namespace vwin::user;

namespace {

// An unknown window gives 0, so IsIconic and IsZoomed report FALSE for it.
DWORD style_of(HWND hwnd) {
  WindowPtr window = get_window(hwnd);
  if (!window) return 0;
  UserLock lock(user_mutex());
  return window->style;
}

void set_disabled(HWND hwnd, bool disabled) {
  UserLock lock(user_mutex());
  if (WindowPtr window = find_window(hwnd)) {
    if (disabled)
      window->style |= WS_DISABLED;
    else
      window->style &= ~WS_DISABLED;
  }
}

}  // namespace

extern "C" {

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  // Shared foreign windows answer from their published visible flag; local windows go through
  // really_visible rather than WS_VISIBLE alone.
  if (auto foreign = foreign_window(hWnd)) return foreign->visible ? TRUE : FALSE;
  if (!get_window(hWnd)) return FALSE;
  return really_visible(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  return get_window(hWnd) && !(style_of(hWnd) & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hWnd) {
  return (style_of(hWnd) & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hWnd) {
  return (style_of(hWnd) & WS_MAXIMIZE) ? TRUE : FALSE;
}

// Returns whether the window was disabled before.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  if (!get_window(hWnd)) return FALSE;
  // State changes only on a real transition, so enabling an already enabled window sends nothing
  // and returns FALSE.
  const bool was_disabled = style_of(hWnd) & WS_DISABLED;
  if (bEnable && was_disabled) {
    set_disabled(hWnd, false);
    send_message(hWnd, WM_ENABLE, TRUE, 0);
  } else if (!bEnable && !was_disabled) {
    // WM_CANCELMODE is sent while the window is still enabled. Focus on the window or any of its
    // descendants is then cleared before WM_ENABLE with FALSE is sent.
    send_message(hWnd, WM_CANCELMODE, 0, 0);
    set_disabled(hWnd, true);
    const HWND focus = this_queue().focus;
    if (focus && (focus == hWnd || is_descendant(hWnd, focus))) set_focus(nullptr);
    send_message(hWnd, WM_ENABLE, FALSE, 0);
  }
  return was_disabled ? TRUE : FALSE;
}

}  // extern "C"
