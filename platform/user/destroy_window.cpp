// DestroyWindow: WM_PARENTNOTIFY, hiding, the owned windows first, WM_DESTROY to the window and then
// to its children, and WM_NCDESTROY to the children before the window itself.
#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "user/focus.h"
#include "user/messages.h"
#include "user/shared_windows.h"
#include "user/timers.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_life.h"
#include "user/window_pos.h"
#include "user/window_surface.h"
#include "winerror.h"

namespace vwin::user {
namespace {

std::vector<HWND> children_of(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window ? window->children : std::vector<HWND>{};
}

// Owned windows are searched among the desktop's children, so only top-level windows count. Only
// those owned by this window and alive are returned, so windows still being created or already
// being destroyed are skipped.
std::vector<HWND> owned_by(HWND hwnd) {
  std::vector<HWND> owned;
  for (HWND top : children_of(desktop_window())) {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(top);
    if (window && window->owner == hwnd && window->life == Life::alive) owned.push_back(top);
  }
  return owned;
}

// The window is marked destroying before WM_DESTROY, so a nested destroy_window call returns
// early. The recursion runs parent first, so children get WM_DESTROY after their parent.
void send_destroy(HWND hwnd) {
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    if (!window) return;
    window->life = Life::destroying;
  }
  send_message(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : children_of(hwnd)) send_destroy(child);
}

// Takes the window out of the tree and the table for good.
void unlink(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window) return;
  if (WindowPtr parent = find_window(window->parent)) unlink_child(*parent, hwnd);
  if (window->window_class) --window->window_class->window_count;
  window->life = Life::destroyed;
  remove_window(hwnd);
  release_surface(hwnd);
}

// Children go first, so every descendant gets WM_NCDESTROY and is unlinked before its parent.
// Timers are killed before WM_NCDESTROY.
void final_destroy(HWND hwnd) {
  for (HWND child : children_of(hwnd)) final_destroy(child);
  kill_window_timers(hwnd);
  send_message(hwnd, WM_NCDESTROY, 0, 0);
  unlink(hwnd);
}

void notify_parent_of_destroy(HWND hwnd) {
  HWND parent = nullptr;
  UINT_PTR id = 0;
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    if (!window || !(window->style & WS_CHILD) || (window->ex_style & WS_EX_NOPARENTNOTIFY)) return;
    parent = window->parent;
    id = window->id;
  }
  send_message(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, id), reinterpret_cast<LPARAM>(hwnd));
}

bool is_top(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window && is_top_level(*window);
}

}  // namespace

// Only the creating thread may destroy a window, and never the desktop. A window already
// destroying or destroyed returns true, so a call from a WM_DESTROY handler does nothing. The
// parent is notified while the window is intact; then the window is hidden, loses focus and
// activation, and its owned windows are destroyed. If one of those calls removed the window, the
// rest is skipped.
bool destroy_window(HWND hwnd) {
  WindowPtr window = get_window(hwnd);
  if (!window) return false;
  if (hwnd == desktop_window() || window->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (window->life == Life::destroying || window->life == Life::destroyed) return true;
  const bool top = is_top(hwnd);
  notify_parent_of_destroy(hwnd);
  if (window->style & WS_VISIBLE)
    set_window_pos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  release_focus_and_activation(hwnd);
  for (HWND owned : owned_by(hwnd)) destroy_window(owned);
  if (!find_window(hwnd)) return true;
  send_destroy(hwnd);
  final_destroy(hwnd);
  // The shared list is published again only when a top-level window was removed.
  if (top) publish_shared_windows();
  return true;
}

// Removes a thread's windows from the tree and the table without sending any messages, then
// publishes the shared list if any were found.
void discard_windows_of_thread(DWORD thread_id) {
  const std::vector<HWND> windows = windows_of_thread(thread_id);
  for (HWND hwnd : windows) unlink(hwnd);
  if (!windows.empty()) publish_shared_windows();
}

}  // namespace vwin::user

extern "C" BOOL WINAPI DestroyWindow(HWND hWnd) {
  return vwin::user::destroy_window(hWnd) ? TRUE : FALSE;
}
