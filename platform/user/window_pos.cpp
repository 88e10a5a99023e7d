// SetWindowPos: WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, the new rectangles, Z order and visibility,
// the areas to paint again, and WM_WINDOWPOSCHANGED (which DefWindowProc turns into WM_MOVE and WM_SIZE).
#include "user/window_pos.h"

#include "errhandlingapi.h"
#include "user/focus.h"
#include "user/messages.h"
#include "user/paint.h"
#include "user/shared_windows.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// Window state copied out under the lock, so set_window_pos can compare before and after without
// holding the lock across messages.
struct Snapshot {
  RECT window{};
  RECT client{};
  bool visible = false;
  bool child = false;
  HWND parent = nullptr;
};

// A missing window gives an empty snapshot: zero rectangles, not visible, not a child, no parent.
Snapshot snapshot(HWND hwnd) {
  UserLock lock(user_mutex());
  Snapshot result;
  WindowPtr window = find_window(hwnd);
  if (!window) return result;
  result.window = window->window_rect;
  result.client = window->client_rect;
  result.visible = window->style & WS_VISIBLE;
  result.child = window->style & WS_CHILD;
  result.parent = window->parent;
  return result;
}

bool same_size(const RECT& a, const RECT& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// Builds the WINDOWPOS for WM_WINDOWPOSCHANGING. SWP_NOMOVE and SWP_NOSIZE fill in the current
// position or size, negative sizes become 0, and show or hide flags that would change nothing are
// dropped. For example, a visible window asked for SWP_SHOWWINDOW loses that flag, so no later
// step treats it as newly shown.
WINDOWPOS requested_pos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags,
                        const Snapshot& before) {
  WINDOWPOS pos{hwnd, insert_after, x, y, width, height, flags};
  if (flags & SWP_NOMOVE) {
    pos.x = before.window.left;
    pos.y = before.window.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = before.window.right - before.window.left;
    pos.cy = before.window.bottom - before.window.top;
  }
  pos.cx = std::max(pos.cx, 0);
  pos.cy = std::max(pos.cy, 0);
  if (before.visible) pos.flags &= ~SWP_SHOWWINDOW;
  if (!before.visible) pos.flags &= ~SWP_HIDEWINDOW;
  return pos;
}

// WM_NCCALCSIZE with TRUE gets the new window rectangle plus the old window and client rectangles.
// The handler turns rgrc[0] into the new client rectangle, which is what is returned.
RECT new_client_rect(HWND hwnd, const RECT& window_rect, const Snapshot& before) {
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = window_rect;
  params.rgrc[1] = before.window;
  params.rgrc[2] = before.client;
  send_message(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  return params.rgrc[0];
}

// Writes rectangles, visibility and stacking in one locked step; a window destroyed by the earlier
// messages is skipped.
void apply(HWND hwnd, const WINDOWPOS& pos, const RECT& window_rect, const RECT& client_rect) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window) return;
  window->window_rect = window_rect;
  window->client_rect = client_rect;
  if (pos.flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (pos.flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
  if (!(pos.flags & SWP_NOZORDER))
    if (WindowPtr parent = find_window(window->parent)) link_child(*parent, hwnd, pos.hwndInsertAfter);
}

// What was under the window before and what it covers now must be painted again.
void repaint_areas(HWND hwnd, const Snapshot& before, const Snapshot& after, UINT flags) {
  // SWP_NOREDRAW suppresses all invalidation. A call that neither moved, resized, showed or hid
  // the window nor changed its frame paints nothing.
  if (flags & SWP_NOREDRAW) return;
  const bool moved = before.window.left != after.window.left || before.window.top != after.window.top;
  const bool resized = !same_size(before.window, after.window);
  const bool shown = !before.visible && after.visible;
  const bool hidden = before.visible && !after.visible;
  if (!(moved || resized || shown || hidden || (flags & SWP_FRAMECHANGED))) return;
  // For a child, the parent is invalidated over the old rectangle if the child was visible and
  // over the new one if it is visible, which repaints both where the child was and where it went.
  // Top-level windows invalidate nothing beneath them here.
  if (before.child) {
    if (before.visible) invalidate(before.parent, &before.window, true, true);
    if (after.visible) invalidate(before.parent, &after.window, true, true);
  }
  // The window itself is repainted when it is visible afterwards and is a child, was resized, was
  // just shown, or had its frame changed; a top-level window that only moved keeps its contents.
  if (after.visible && (before.child || resized || shown || (flags & SWP_FRAMECHANGED))) invalidate_all(hwnd);
}

}  // namespace

// WM_NCCALCSIZE with FALSE passes a single RECT, the window rectangle, which the handler turns
// into the client rectangle.
void recalculate_client_rect(HWND hwnd) {
  RECT client = snapshot(hwnd).window;
  send_message(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  UserLock lock(user_mutex());
  if (WindowPtr window = find_window(hwnd)) window->client_rect = client;
}

bool set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags) {
  // An unknown handle fails without setting a last error here, and the desktop cannot be moved at
  // all.
  if (!get_window(hwnd)) return false;
  if (hwnd == desktop_window()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const Snapshot before = snapshot(hwnd);
  WINDOWPOS pos = requested_pos(hwnd, insert_after, x, y, width, height, flags, before);
  // The handler may change pos, and every later step uses its values, including its flags.
  if (!(pos.flags & SWP_NOSENDCHANGING)) send_message(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  const RECT window_rect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  // The client rectangle is recalculated when the window moves or is resized, or when
  // SWP_FRAMECHANGED is given; otherwise the old client rectangle is kept.
  const bool frame_changes = !same_size(window_rect, before.window) || (pos.flags & SWP_FRAMECHANGED) ||
                             window_rect.left != before.window.left || window_rect.top != before.window.top;
  const RECT client = frame_changes ? new_client_rect(hwnd, window_rect, before) : before.client;
  // Focus and activation leave the window before it is marked hidden.
  if (pos.flags & SWP_HIDEWINDOW) release_focus_and_activation(hwnd);
  apply(hwnd, pos, window_rect, client);
  const Snapshot after = snapshot(hwnd);
  repaint_areas(hwnd, before, after, pos.flags);
  // These flags tell the WM_WINDOWPOSCHANGED handler whether the client area changed. A window
  // moved 10 pixels with its frame unchanged gets kNoClientSize but not kNoClientMove, because its
  // client rectangle moved with it.
  if (same_size(client, before.client)) pos.flags |= kNoClientSize;
  if (client.left == before.client.left && client.top == before.client.top) pos.flags |= kNoClientMove;
  send_message(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  // Only showing or hiding a non-child window republishes the shared windows; a move or resize
  // does not.
  if ((pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && !before.child) publish_shared_windows();
  return true;
}

}  // namespace vwin::user
