// CreateWindowEx: class lookup, parent and owner, styles as the platform adjusts them, the default
// position, and WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE and WM_PARENTNOTIFY in order.
#include "base/base.h"
#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "user/messages.h"
#include "user/metrics.h"
#include "user/paint.h"
#include "user/shared_windows.h"
#include "user/thread_queue.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_life.h"
#include "user/window_pos.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// Where a new window hangs in the tree. parent is the window it is linked under. owner is set only
// for a top-level window created with a parent, and is that parent's root window.
struct Placement {
  HWND parent = nullptr;
  HWND owner = nullptr;
};

// Fills the placement and returns false when creation must fail. HWND_MESSAGE puts the window
// under the message-only root. A parent that get_window rejects fails at once, and WS_CHILD with
// no parent fails with ERROR_TLW_WITH_WSCHILD. Any other window goes under the desktop, and a
// non-desktop parent becomes an owner through root_of, so passing a child as parent makes its
// top-level ancestor the owner.
bool place(const CreateParams& params, Placement& placement) {
  if (params.parent == HWND_MESSAGE) {
    placement.parent = message_root();
    return true;
  }
  if (params.parent && !get_window(params.parent)) return false;
  if (params.style & WS_CHILD) {
    if (!params.parent) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return false;
    }
    placement.parent = params.parent;
    return true;
  }
  placement.parent = desktop_window();
  if (params.parent && params.parent != desktop_window()) placement.owner = root_of(params.parent);
  return true;
}

// WS_VISIBLE is stripped in both cases so the window stays hidden through creation; create_window
// shows it at the end when the caller asked for it. Top-level windows also gain WS_CLIPSIBLINGS,
// and those without WS_POPUP gain WS_CAPTION.
DWORD adjusted_style(DWORD style, bool child) {
  if (child) return style & ~WS_VISIBLE;
  style |= WS_CLIPSIBLINGS;
  if (!(style & WS_POPUP)) style |= WS_CAPTION;
  return style & ~WS_VISIBLE;
}

// WS_EX_WINDOWEDGE follows the frame. It is added for a dialog frame, a thick frame or
// WS_EX_DLGMODALFRAME, and removed otherwise, even if the caller set it.
DWORD adjusted_ex_style(DWORD style, DWORD ex_style) {
  if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (ex_style & WS_EX_DLGMODALFRAME)) return ex_style | WS_EX_WINDOWEDGE;
  return ex_style & ~WS_EX_WINDOWEDGE;
}

// CW_USEDEFAULT in x picks the position and overrides y; CW_USEDEFAULT in width picks the size and
// overrides height. Children get 0,0 and a zero size. Top-level windows get 40,30 and three
// quarters of the screen, so a 1024x768 screen gives 768x576. Negative sizes are clamped to zero,
// so right and bottom never come before left and top.
RECT initial_rect(const CreateParams& params, bool child) {
  int x = params.x, y = params.y, width = params.width, height = params.height;
  if (x == CW_USEDEFAULT) {
    x = child ? 0 : 40;
    y = child ? 0 : 30;
  }
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : screen_width() * 3 / 4;
    height = child ? 0 : screen_height() * 3 / 4;
  }
  return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Builds the Window from the parameters before taking the lock, then registers it, counts it
// against its class and links it under its parent. Children go to the bottom of the z-order and
// top-level windows to the top. Its life state is not set here; create_window marks it alive only
// after WM_CREATE succeeds.
HWND insert_new_window(const CreateParams& params, const ClassPtr& window_class, const Placement& placement) {
  auto window = std::make_shared<Window>();
  const bool child = params.style & WS_CHILD;
  window->window_class = window_class;
  window->thread_id = this_queue_ptr()->thread_id();
  window->style = adjusted_style(params.style, child);
  window->ex_style = adjusted_ex_style(window->style, params.ex_style);
  // The menu handle is stored as the window's id, which is the id carried later by
  // WM_PARENTNOTIFY.
  window->id = reinterpret_cast<UINT_PTR>(params.menu);
  window->instance = params.instance;
  window->parent = placement.parent;
  window->owner = placement.owner;
  window->message_only = placement.parent == message_root();
  window->window_rect = initial_rect(params, child);
  // The client area starts equal to the window rect; recalculate_client_rect shrinks it after
  // WM_NCCREATE.
  window->client_rect = window->window_rect;
  window->proc = window_class->proc;
  window->proc_unicode = window_class->proc_unicode;
  // Zero-filled extra bytes, sized by the class's window_extra; the dialog code keeps
  // DWLP_MSGRESULT here.
  window->extra.assign(static_cast<std::size_t>(window_class->window_extra), 0);
  UserLock lock(user_mutex());
  const HWND hwnd = insert_window(window);
  ++window_class->window_count;
  if (WindowPtr parent = find_window(placement.parent)) link_child(*parent, hwnd, child ? HWND_BOTTOM : HWND_TOP);
  return hwnd;
}

// The CREATESTRUCTW sent with WM_NCCREATE and WM_CREATE reports the adjusted rect and styles, not
// the raw arguments, so the caller's WS_VISIBLE never appears in cs.style. HWND_MESSAGE is
// reported as no parent.
CREATESTRUCTW create_struct(const CreateParams& params, HWND hwnd) {
  CREATESTRUCTW cs{};
  WindowPtr window = find_window(hwnd);
  UserLock lock(user_mutex());
  cs.lpCreateParams = params.param;
  cs.hInstance = params.instance;
  cs.hMenu = params.menu;
  cs.hwndParent = params.parent == HWND_MESSAGE ? nullptr : params.parent;
  cs.x = window->window_rect.left;
  cs.y = window->window_rect.top;
  cs.cx = window->window_rect.right - window->window_rect.left;
  cs.cy = window->window_rect.bottom - window->window_rect.top;
  cs.style = static_cast<LONG>(window->style);
  cs.lpszName = static_cast<LPCWSTR>(params.window_name);
  cs.lpszClass = static_cast<LPCWSTR>(params.class_name);
  cs.dwExStyle = window->ex_style;
  return cs;
}

// WM_PARENTNOTIFY goes up the chain of parents until one has WS_EX_NOPARENTNOTIFY.
void notify_parents(HWND hwnd, UINT event) {
  // Each pass stops at a window that is gone, is not a child, or has WS_EX_NOPARENTNOTIFY. The
  // wparam always carries the new window's id and lparam its handle, even when the message reaches
  // a grandparent.
  HWND current = hwnd;
  for (;;) {
    HWND parent = nullptr;
    UINT_PTR id = 0;
    {
      UserLock lock(user_mutex());
      WindowPtr window = find_window(current);
      if (!window || !(window->style & WS_CHILD) || (window->ex_style & WS_EX_NOPARENTNOTIFY)) return;
      parent = window->parent;
      id = find_window(hwnd)->id;
    }
    send_message(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(hwnd));
    current = parent;
  }
}

// Both messages come from the client rect after recalculate_client_rect. A client rect of
// (4,23)-(204,123) gives WM_SIZE 200x100 and WM_MOVE 4,23.
void send_size_and_move(HWND hwnd) {
  RECT client{};
  {
    UserLock lock(user_mutex());
    client = find_window(hwnd)->client_rect;
  }
  send_message(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  send_message(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
}

// WM_NCCREATE refused: the window goes with only WM_NCDESTROY.
void abandon(HWND hwnd) {
  // WM_NCDESTROY is sent while the window is still in the table, so the procedure can reach it.
  // After that the window leaves its parent's children, its class count is undone and it is
  // removed.
  send_message(hwnd, WM_NCDESTROY, 0, 0);
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window) return;
  if (WindowPtr parent = find_window(window->parent)) unlink_child(*parent, hwnd);
  --window->window_class->window_count;
  window->life = Life::destroyed;
  remove_window(hwnd);
}

// Atoms and Unicode names are used as they are; an ANSI name is widened first.
ClassName lookup_name(const void* name, Charset charset) {
  if (IS_INTRESOURCE(name) || is_unicode(charset)) return class_name_of(static_cast<const WCHAR*>(name));
  return ClassName{0, ansi_to_wide(static_cast<const char*>(name))};
}

}  // namespace

// Steps run in order: class lookup, placement, insertion, WM_NCCREATE, client rect, WM_CREATE,
// then size and move, parent notification, painting and showing. Any procedure call may destroy
// the window, so the handle is looked up again after the calls and nullptr is returned if it is
// gone. A zero from WM_NCCREATE removes the window through abandon, with only WM_NCDESTROY. A -1
// from WM_CREATE goes through the full destroy_window.
HWND create_window(const CreateParams& params, Charset charset) {
  ClassPtr window_class = find_class(lookup_name(params.class_name, charset), params.instance);
  if (!window_class) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Placement placement;
  if (!place(params, placement)) return nullptr;
  const HWND hwnd = insert_new_window(params, window_class, placement);
  CREATESTRUCTW cs = create_struct(params, hwnd);
  if (!send_message(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs), charset)) {
    abandon(hwnd);
    return nullptr;
  }
  recalculate_client_rect(hwnd);
  if (send_message(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), charset) == -1) {
    destroy_window(hwnd);
    return nullptr;
  }
  // WM_CREATE may have destroyed the window even while returning something other than -1.
  if (!find_window(hwnd)) return nullptr;
  {
    UserLock lock(user_mutex());
    // Marked alive only now; owned_by in the destroy path counts only alive windows.
    find_window(hwnd)->life = Life::alive;
  }
  send_size_and_move(hwnd);
  notify_parents(hwnd, WM_CREATE);
  if (!find_window(hwnd)) return nullptr;
  invalidate_all(hwnd);
  // Published after the creation messages, so the shared list gets the finished window.
  publish_shared_windows();
  // Shown only here because adjusted_style removed WS_VISIBLE. Children are shown without
  // activation.
  if (params.style & WS_VISIBLE) ShowWindow(hwnd, (params.style & WS_CHILD) ? SW_SHOWNOACTIVATE : SW_SHOW);
  return find_window(hwnd) ? hwnd : nullptr;
}

}  // namespace vwin::user

extern "C" {

// Both entry points pack their arguments the same way and differ only in the charset passed on,
// which decides how the class name is looked up and how the creation messages are sent.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  using namespace vwin::user;
  CreateParams params{dwExStyle, lpClassName, lpWindowName, dwStyle, X,         Y,
                      nWidth,    nHeight,     hWndParent,   hMenu,   hInstance, lpParam};
  return create_window(params, Charset::ansi);
}

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  using namespace vwin::user;
  CreateParams params{dwExStyle, lpClassName, lpWindowName, dwStyle, X,         Y,
                      nWidth,    nHeight,     hWndParent,   hMenu,   hInstance, lpParam};
  return create_window(params, Charset::unicode);
}

}  // extern "C"
