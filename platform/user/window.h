// A window: its class, styles, id, text, rectangles, parent, owner, children in Z order, window procedure
// and extra bytes. Windows live in the process's window table and are reached through their handles.
// Fields are read and written under the window system's lock (user_lock.h); a control's private state
// is touched only by the control's own procedure, on the window's thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/base.h"
#include "winuser.h"

namespace vwin::user {

struct WindowClass;
struct DialogInfo;

// The private state of a built-in control (button, edit, ...); each control defines its own.
class ControlState {
 public:
  virtual ~ControlState() = default;
};

// The range, page and position of one of a window's scroll bars (SetScrollInfo).
struct ScrollState {
  int min = 0;
  int max = 0;
  UINT page = 0;
  int pos = 0;
  bool disabled = false;
};

// Where the window is in its life: created windows get WM_NCCREATE first and WM_NCDESTROY last.
enum class Life { creating, alive, destroying, destroyed };

struct Window {
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND handle = nullptr;
  std::shared_ptr<WindowClass> window_class;
  DWORD thread_id = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  UINT_PTR id = 0;  // the control id of a child; the menu of a top-level window
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;  // the desktop window for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // Z order: the first child is on top
  std::u16string text;
  RECT window_rect{};   // in the parent's client coordinates (screen coordinates for top-level windows)
  RECT client_rect{};   // in the parent's client coordinates too
  RECT restore_rect{};  // the normal rectangle while minimised or maximised
  WNDPROC proc = nullptr;
  bool proc_unicode = true;
  LONG_PTR user_data = 0;
  std::vector<BYTE> extra;
  std::map<std::u16string, HANDLE, ILess> props;
  Life life = Life::creating;
  bool message_only = false;
  HMENU system_menu = nullptr;
  HICON icon_big = nullptr;
  HICON icon_small = nullptr;

  // Painting: the part of the client area that needs WM_PAINT (one rectangle), and whether the
  // background must be erased first and the frame drawn again.
  bool needs_paint = false;
  RECT update_rect{};
  bool erase_pending = false;
  bool frame_pending = false;
  bool painting = false;        // between BeginPaint and EndPaint
  bool caption_active = false;  // as the last WM_NCACTIVATE left it
  ScrollState vertical_scroll;
  ScrollState horizontal_scroll;

  std::unique_ptr<ControlState> control;
  std::unique_ptr<DialogInfo> dialog;
};

using WindowPtr = std::shared_ptr<Window>;

// ---- the table ----

// Adds a window and gives it a new handle (handles are never reused in a process).
HWND insert_window(WindowPtr window);
void remove_window(HWND hwnd);
// The window behind a handle of this process; nullptr when there is none (no last error set).
WindowPtr find_window(HWND hwnd);
// The same, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
WindowPtr get_window(HWND hwnd);
// The windows of the table that belong to a thread (for cleaning up when it ends).
std::vector<HWND> windows_of_thread(DWORD thread_id);

// The desktop window, parent of every top-level window; created on first use.
HWND desktop_window();
// The root of message-only windows (HWND_MESSAGE).
HWND message_root();

// ---- the tree (callers hold the lock) ----

bool is_top_level(const Window& window);
// The top-level window that contains `hwnd` (itself when it is top-level).
HWND root_of(HWND hwnd);
bool is_descendant(HWND ancestor, HWND hwnd);
void link_child(Window& parent, HWND child, HWND insert_after);
void unlink_child(Window& parent, HWND child);
// Whether the window and all its parents are visible.
bool really_visible(HWND hwnd);
// Screen position of the window's client origin.
POINT client_origin_on_screen(HWND hwnd);
// The window's rectangle in screen coordinates.
RECT window_rect_on_screen(HWND hwnd);

}  // namespace vwin::user
