// The window tree as the API shows it: parents, owners, Z order, enumeration, FindWindow, class names.
#include <algorithm>

#include "base/base.h"
#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "user/shared_windows.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// Returns a copy of the child list taken under the lock, so callers can walk it while windows are
// added or removed; entries may be stale by then, which is why callers look each one up again.
std::vector<HWND> children_of(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window ? window->children : std::vector<HWND>{};
}

// A class or title asked for by FindWindow; an empty name matches every window.
struct NameFilter {
  // any is cleared only when a name was given, and a non-zero atom takes the place of text when
  // the class came as an integer atom.
  bool any = true;
  ATOM atom = 0;
  std::u16string text;

  bool matches_class(const std::u16string& name) const {
    if (any) return true;
    // An atom filter compares with the atom class_atom gives for the window's class name;
    // otherwise names compare without regard to case.
    return atom ? class_atom(name) == atom : iequals(name, text);
  }
  bool matches_title(const std::u16string& title) const { return any || iequals(title, text); }
};

// A null pointer gives a filter that matches everything. A class name that passes IS_INTRESOURCE
// is an atom carried in the pointer itself; a title is never taken as an atom.
template <typename Char>
NameFilter name_filter(const Char* name, bool class_name) {
  NameFilter filter;
  if (!name) return filter;
  filter.any = false;
  if (class_name && IS_INTRESOURCE(name)) {
    filter.atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return filter;
  }
  if constexpr (sizeof(Char) == 1)
    filter.text = ansi_to_wide(name);
  else
    filter.text = std::u16string(wview(name));
  return filter;
}

// Searches the parent's children in list order, starting after `after` when it is given; if
// `after` is not among them the search fails at once instead of starting from the front. Only
// windows whose life is alive can match.
HWND find_among(HWND parent, HWND after, const NameFilter& class_name, const NameFilter& title) {
  const std::vector<HWND> children = children_of(parent);
  auto it = children.begin();
  if (after) {
    it = std::find(children.begin(), children.end(), after);
    if (it == children.end()) return nullptr;
    ++it;
  }
  for (; it != children.end(); ++it) {
    // The lock is taken for each candidate, because the list is a snapshot.
    UserLock lock(user_mutex());
    WindowPtr window = find_window(*it);
    if (window && window->life == Life::alive && class_name.matches_class(window->window_class->name) &&
        title.matches_title(window->text))
      return *it;
  }
  return nullptr;
}

// Local top-level windows are searched first; only when none matches are other processes'
// published windows tried, and the first match comes back as a foreign handle.
HWND find_top_level(const NameFilter& class_name, const NameFilter& title) {
  if (HWND local = find_among(desktop_window(), nullptr, class_name, title)) return local;
  for (const SharedWindow& window : other_process_windows())
    if (class_name.matches_class(window.class_name) && title.matches_title(window.title)) return foreign_handle(window);
  return nullptr;
}

template <typename Char>
HWND find_window_ex(HWND parent, HWND after, const Char* class_name, const Char* title) {
  const NameFilter classes = name_filter(class_name, true);
  const NameFilter titles = name_filter(title, false);
  // With neither parent nor after, the search covers the top-level windows of this and other
  // processes; every other combination stays in this process.
  if (!parent && !after) return find_top_level(classes, titles);
  // HWND_MESSAGE searches the message-only root's children, and a null parent with a non-null
  // after means the desktop's children.
  if (parent == HWND_MESSAGE) parent = message_root();
  if (!parent) parent = desktop_window();
  if (!get_window(parent)) return nullptr;
  return find_among(parent, after, classes, titles);
}

// Returns the number of units copied, not counting the terminator; an unknown handle, a null
// buffer or a capacity of 0 or less gives 0.
template <typename Char>
int class_name_of_window(HWND hwnd, Char* buffer, int capacity) {
  std::u16string name;
  if (auto foreign = foreign_window(hwnd)) {
    name = foreign->class_name;
  } else {
    WindowPtr window = get_window(hwnd);
    if (!window) return 0;
    name = window->window_class->name;
  }
  if (!buffer || capacity <= 0) return 0;
  if constexpr (sizeof(Char) == 1) {
    const std::string ansi = wide_to_ansi(name);
    const auto count = std::min<std::size_t>(ansi.size(), static_cast<std::size_t>(capacity - 1));
    std::copy(ansi.begin(), ansi.begin() + static_cast<std::ptrdiff_t>(count), buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
  } else {
    return static_cast<int>(copy_truncated(name, buffer, static_cast<std::size_t>(capacity)));
  }
}

// Skips handles find_window does not find and stops as soon as the callback returns FALSE; the
// result tells whether the whole list was visited.
bool enumerate(const std::vector<HWND>& windows, WNDENUMPROC proc, LPARAM lparam) {
  for (HWND hwnd : windows)
    if (find_window(hwnd) && !proc(hwnd, lparam)) return false;
  return true;
}

// Depth first, each child before its own descendants: a parent whose children are A (holding A1)
// and B yields A, A1, B. Each level's list is a fresh snapshot.
void collect_descendants(HWND parent, std::vector<HWND>& out) {
  for (HWND child : children_of(parent)) {
    out.push_back(child);
    collect_descendants(child, out);
  }
}

// Works on the parent's child list, top first: GW_HWNDFIRST and GW_HWNDLAST give its ends,
// GW_HWNDNEXT the entry after and any other command the entry before; null at either end, or when
// the window has no live parent or is not in its parent's list.
HWND sibling(HWND hwnd, UINT command) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  WindowPtr parent = window ? find_window(window->parent) : nullptr;
  if (!parent) return nullptr;
  const auto& list = parent->children;
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return nullptr;
  switch (command) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return it + 1 == list.end() ? nullptr : *(it + 1);
    default:
      return it == list.begin() ? nullptr : *(it - 1);
  }
}

}  // namespace
}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

HWND WINAPI GetDesktopWindow() {
  return desktop_window();
}

// Handles of other processes' published windows also count as windows.
BOOL WINAPI IsWindow(HWND hWnd) {
  if (find_window(hWnd)) return TRUE;
  return foreign_window(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowUnicode(HWND hWnd) {
  WindowPtr window = get_window(hWnd);
  return window && window->proc_unicode ? TRUE : FALSE;
}

// A child gets its parent, a popup its owner, and a window with neither style gets null.
HWND WINAPI GetParent(HWND hWnd) {
  WindowPtr window = get_window(hWnd);
  if (!window) return nullptr;
  UserLock lock(user_mutex());
  if (window->style & WS_CHILD) return window->parent;
  return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
  WindowPtr window = get_window(hwnd);
  if (!window) return nullptr;
  // GA_PARENT returns the stored parent, which for a top-level window is a root; every other flag
  // starts from the top-level window above hwnd.
  if (gaFlags == GA_PARENT) return window->parent;
  HWND root = root_of(hwnd);
  if (gaFlags == GA_ROOTOWNER) {
    UserLock lock(user_mutex());
    // Each step moves root to the current window's owner, so root ends on the last owner handle in
    // the chain.
    for (WindowPtr top = find_window(root); top && top->owner; top = find_window(top->owner)) root = top->owner;
  }
  return root;
}

// A null new parent means the desktop. The child moves from the old parent's list to the front of
// the new one's, style bits stay as they are, and the old parent handle is returned.
HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
  WindowPtr window = get_window(hWndChild);
  if (!window) return nullptr;
  const HWND parent = hWndNewParent ? hWndNewParent : desktop_window();
  WindowPtr new_parent = get_window(parent);
  if (!new_parent) return nullptr;
  UserLock lock(user_mutex());
  const HWND old = window->parent;
  // The old parent may already be gone, and then there is no list to unlink from.
  if (WindowPtr old_parent = find_window(old)) unlink_child(*old_parent, hWndChild);
  window->parent = parent;
  link_child(*new_parent, hWndChild, HWND_TOP);
  return old;
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  return is_descendant(hWndParent, hWnd) ? TRUE : FALSE;
}

// GW_OWNER and GW_CHILD read the window directly, GW_ENABLEDPOPUP yields null, commands above it
// are rejected as invalid, and the rest go to sibling.
HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  WindowPtr window = get_window(hWnd);
  if (!window) return nullptr;
  if (uCmd == GW_OWNER) return window->owner;
  if (uCmd == GW_CHILD) {
    UserLock lock(user_mutex());
    return window->children.empty() ? nullptr : window->children.front();
  }
  if (uCmd == GW_ENABLEDPOPUP) return nullptr;
  if (uCmd > GW_ENABLEDPOPUP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return sibling(hWnd, uCmd);
}

// Null means the desktop, so this gives the first, topmost, top-level window.
HWND WINAPI GetTopWindow(HWND hWnd) {
  return GetWindow(hWnd ? hWnd : desktop_window(), GW_CHILD);
}

// For a foreign window only the process id is known here, and the thread id returned is 0.
DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  if (auto foreign = foreign_window(hWnd)) {
    if (lpdwProcessId) *lpdwProcessId = foreign->process_id;
    return 0;
  }
  WindowPtr window = get_window(hWnd);
  if (!window) return 0;
  // Every window in the table belongs to this process.
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return window->thread_id;
}

// Local top-level windows come first, then other processes' published ones; message-only windows
// are not offered, and TRUE is returned even when the callback stops early.
BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  std::vector<HWND> windows = children_of(desktop_window());
  for (const SharedWindow& window : other_process_windows()) windows.push_back(foreign_handle(window));
  enumerate(windows, lpEnumFunc, lParam);
  return TRUE;
}

// Covers every descendant, not only direct children; a null parent means every window under the
// desktop.
BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  std::vector<HWND> windows;
  collect_descendants(hWndParent ? hWndParent : desktop_window(), windows);
  enumerate(windows, lpEnumFunc, lParam);
  return TRUE;
}

// Only top-level windows under the desktop are offered; FALSE means the thread had none, not that
// the callback stopped.
BOOL WINAPI EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  std::vector<HWND> windows;
  for (HWND top : children_of(desktop_window())) {
    WindowPtr window = find_window(top);
    if (window && window->thread_id == dwThreadId) windows.push_back(top);
  }
  enumerate(windows, lpfn, lParam);
  return windows.empty() ? FALSE : TRUE;
}

HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  return find_window_ex<char>(nullptr, nullptr, lpClassName, lpWindowName);
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  return find_window_ex<WCHAR>(nullptr, nullptr, lpClassName, lpWindowName);
}

HWND WINAPI FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
  return find_window_ex<char>(hWndParent, hWndChildAfter, lpszClass, lpszWindow);
}

HWND WINAPI FindWindowExW(HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow) {
  return find_window_ex<WCHAR>(hWndParent, hWndChildAfter, lpszClass, lpszWindow);
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  return class_name_of_window(hWnd, lpClassName, nMaxCount);
}

int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  return class_name_of_window(hWnd, lpClassName, nMaxCount);
}

}  // extern "C"
