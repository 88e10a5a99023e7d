/*
 * Keeps every window of the process in one table keyed by handle, hands out handles, and answers
 * questions about the tree by walking parent links. insert_window numbers a window and stores it;
 * find_window and get_window look it up and hide windows whose life is destroyed, while
 * remove_window drops the entry itself. The desktop and the message-only root are made on first
 * request and end every upward walk, and is_top_level counts a window as top level when its parent
 * is either root. link_child and unlink_child take no lock of their own and only edit the parent's
 * list they are given.
 */
#include <algorithm>
#include <unordered_map>

#include "errhandlingapi.h"
#include "user/dialog.h"
#include "user/metrics.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// The process-wide state: the map holds each window under its handle, next_handle is the number
// the next inserted window gets, and the two roots stay null until desktop_window or message_root
// first makes them.
struct Table {
  std::unordered_map<HWND, WindowPtr> windows;
  // Handles step by 4 from this start, so the first three windows get 0x10010, 0x10014 and
  // 0x10018; a freed handle is not handed out again, since the counter only grows.
  std::uintptr_t next_handle = 0x10010;
  HWND desktop = nullptr;
  HWND message_root = nullptr;
};

// A function-local static, so the table is built on first use whatever the order of static
// initialisation.
Table& table() {
  static Table instance;
  return instance;
}

// A root window that is no window of a thread: the desktop, and the parent of message-only windows.
HWND make_root(const char16_t* class_name, RECT rect) {
  // Window and client rectangles are the same because a root has no frame, and life is set to
  // alive at once so find_window returns it.
  auto window = std::make_shared<Window>();
  window->window_class = find_class(class_name, nullptr);
  window->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  window->window_rect = rect;
  window->client_rect = rect;
  window->life = Life::alive;
  return insert_window(std::move(window));
}

}  // namespace

Window::Window() = default;
Window::~Window() = default;

HWND insert_window(WindowPtr window) {
  UserLock lock(user_mutex());
  auto& t = table();
  // The handle is the counter's value cast to a pointer, not an address.
  const HWND hwnd = reinterpret_cast<HWND>(t.next_handle);
  t.next_handle += 4;
  window->handle = hwnd;
  t.windows.emplace(hwnd, std::move(window));
  return hwnd;
}

// Erasing a handle that is not in the table does nothing.
void remove_window(HWND hwnd) {
  UserLock lock(user_mutex());
  table().windows.erase(hwnd);
}

WindowPtr find_window(HWND hwnd) {
  if (!hwnd) return nullptr;
  UserLock lock(user_mutex());
  auto& windows = table().windows;
  auto it = windows.find(hwnd);
  // A window marked destroyed stays in the map until remove_window, but lookups already treat it
  // as gone.
  if (it == windows.end() || it->second->life == Life::destroyed) return nullptr;
  return it->second;
}

// Same lookup as find_window, but it records ERROR_INVALID_WINDOW_HANDLE for a null or unknown
// handle, so API entry points can simply return.
WindowPtr get_window(HWND hwnd) {
  if (hwnd == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto window = find_window(hwnd);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// The order follows the unordered map, so it is unspecified.
std::vector<HWND> windows_of_thread(DWORD thread_id) {
  UserLock lock(user_mutex());
  std::vector<HWND> result;
  for (const auto& [hwnd, window] : table().windows)
    if (window->thread_id == thread_id && window->life != Life::destroyed) result.push_back(hwnd);
  return result;
}

// Made on the first call at the size screen_width and screen_height give then; later calls return
// the same handle even if those sizes change.
HWND desktop_window() {
  UserLock lock(user_mutex());
  auto& t = table();
  if (!t.desktop) t.desktop = make_root(u"#32769", RECT{0, 0, screen_width(), screen_height()});
  return t.desktop;
}

HWND message_root() {
  UserLock lock(user_mutex());
  auto& t = table();
  if (!t.message_root) t.message_root = make_root(u"Message", RECT{0, 0, 100, 100});
  return t.message_root;
}

// Calling desktop_window or message_root here can create the roots as a side effect.
bool is_top_level(const Window& window) {
  return window.parent == desktop_window() || window.parent == message_root();
}

HWND root_of(HWND hwnd) {
  UserLock lock(user_mutex());
  for (WindowPtr window = find_window(hwnd); window; window = find_window(window->parent))
    if (is_top_level(*window)) return window->handle;
  return nullptr;
}

// Stops at the first top-level window, so a root is never reported as an ancestor. With desktop,
// A, B, C each the parent of the next, is_descendant(A, C) checks C's parent B, then B's parent A,
// and returns true; is_descendant(desktop, A) returns false because A is already top level.
bool is_descendant(HWND ancestor, HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  while (window && !is_top_level(*window)) {
    if (window->parent == ancestor) return true;
    window = find_window(window->parent);
  }
  return false;
}

// Any earlier entry is removed first, so a child appears once. The list runs top of the Z order
// first: HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST put the child at the front, HWND_BOTTOM or an
// insert_after not in the list appends it, and otherwise it goes right after insert_after.
void link_child(Window& parent, HWND child, HWND insert_after) {
  auto& list = parent.children;
  list.erase(std::remove(list.begin(), list.end(), child), list.end());
  if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
    list.insert(list.begin(), child);
    return;
  }
  auto it = std::find(list.begin(), list.end(), insert_after);
  if (insert_after == HWND_BOTTOM || it == list.end())
    list.push_back(child);
  else
    list.insert(it + 1, child);
}

void unlink_child(Window& parent, HWND child) {
  auto& list = parent.children;
  list.erase(std::remove(list.begin(), list.end(), child), list.end());
}

// Every window up the chain must have WS_VISIBLE, and then the top-level window's parent decides,
// so windows under the message-only root count as not visible even when styled visible.
bool really_visible(HWND hwnd) {
  UserLock lock(user_mutex());
  for (WindowPtr window = find_window(hwnd); window; window = find_window(window->parent)) {
    if (!(window->style & WS_VISIBLE)) return false;
    if (is_top_level(*window)) return window->parent == desktop_window();
  }
  return false;
}

// Adds up client_rect origins from the window up to, but not including, the desktop, so each
// client_rect is read as relative to its parent's client area. A top-level window with client
// top-left (10, 30) holding a child whose client top-left is (5, 5) gives (15, 35) for the child.
POINT client_origin_on_screen(HWND hwnd) {
  UserLock lock(user_mutex());
  POINT origin{0, 0};
  for (WindowPtr window = find_window(hwnd); window && window->handle != desktop_window();
       window = find_window(window->parent)) {
    origin.x += window->client_rect.left;
    origin.y += window->client_rect.top;
  }
  return origin;
}

// A child's window_rect is in its parent's client coordinates, so it is shifted by the parent's
// client origin on screen; a top-level window's rectangle is returned as it is, and an unknown
// handle gives an empty RECT.
RECT window_rect_on_screen(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window) return RECT{};
  RECT rect = window->window_rect;
  if (window->parent && window->parent != desktop_window()) {
    const POINT origin = client_origin_on_screen(window->parent);
    OffsetRect(&rect, origin.x, origin.y);
  }
  return rect;
}

}  // namespace vwin::user
