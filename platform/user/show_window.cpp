// ShowWindow: visibility, minimised and maximised states with the normal rectangle kept for restoring,
// and activation of top-level windows that are shown.
#include "base/base.h"
#include "user/automation_hooks.h"
#include "user/focus.h"
#include "user/messages.h"
#include "user/metrics.h"
#include "user/nonclient.h"
#include "user/shared_windows.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_pos.h"

namespace vwin::user {
namespace {

enum class State { normal, minimized, maximized };

// What a command asks for: whether the window ends up visible, whether it is activated, and
// whether its minimised or maximised state is set to `state`; without change_state the size and
// position stay.
struct Plan {
  bool show = true;
  bool activate = false;
  State state = State::normal;
  bool change_state = false;
};

Plan plan_for(int command) {
  switch (command) {
    case SW_HIDE:
      return Plan{false, false, State::normal, false};
    case SW_SHOWMINIMIZED:
      return Plan{true, true, State::minimized, true};
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      return Plan{true, false, State::minimized, true};
    case SW_SHOWMAXIMIZED:
      return Plan{true, true, State::maximized, true};
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      return Plan{true, true, State::normal, true};
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      return Plan{true, false, State::normal, false};
    default:
      // Any other command, SW_SHOW among them, shows and activates without touching the state.
      return Plan{true, true, State::normal, false};
  }
}

RECT maximized_rect(DWORD style, DWORD ex_style) {
  // Insets of the frame without its caption, so the border lies just off every screen edge.
  const RECT insets = frame_insets(style & ~WS_CAPTION, ex_style, false, false);
  return RECT{-insets.left, -insets.top, screen_width() + insets.right, screen_height() + insets.bottom};
}

// Sets the minimised or maximised style and returns the rectangle the window takes.
RECT enter_state(Window& window, State state) {
  const bool was_normal = !(window.style & (WS_MINIMIZE | WS_MAXIMIZE));
  // The normal rectangle is saved only when leaving the normal state, so going from maximised to
  // minimised keeps the rectangle to restore to.
  if (was_normal && state != State::normal) window.restore_rect = window.window_rect;
  window.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (state == State::minimized) {
    window.style |= WS_MINIMIZE;
    return RECT{-32000, -32000, -32000 + 160, -32000 + 31};
  }
  if (state == State::maximized) {
    window.style |= WS_MAXIMIZE;
    return maximized_rect(window.style, window.ex_style);
  }
  return was_normal ? window.window_rect : window.restore_rect;
}

}  // namespace

bool show_window(HWND hwnd, int command) {
  WindowPtr window = get_window(hwnd);
  if (!window) return false;
  const Plan plan = plan_for(command);
  bool was_visible = false;
  bool child = false;
  {
    UserLock lock(user_mutex());
    was_visible = window->style & WS_VISIBLE;
    child = window->style & WS_CHILD;
  }
  // Hiding an already hidden window does nothing and sends no message.
  if (!plan.show && !was_visible) return false;
  // WM_SHOWWINDOW goes out only on a change of visibility, before the window is shown or hidden.
  if (plan.show != was_visible) send_message(hwnd, WM_SHOWWINDOW, plan.show ? TRUE : FALSE, 0);
  UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | (plan.show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  // Child windows are never activated.
  const bool activate = plan.activate && !child;
  if (!activate) flags |= SWP_NOACTIVATE;
  RECT rect{};
  if (plan.change_state) {
    UserLock lock(user_mutex());
    rect = enter_state(*window, plan.state);
    flags = (flags & ~(SWP_NOSIZE | SWP_NOMOVE)) | SWP_FRAMECHANGED;
  }
  // Without a state change, rect stays empty and SWP_NOMOVE | SWP_NOSIZE make set_window_pos
  // ignore it.
  set_window_pos(hwnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
  // Activation is skipped when the window went away during the messages above.
  if (activate && find_window(hwnd)) activate_window(hwnd, ActivateBy::program);
  // A minimise without activation hands focus and activation away from the window.
  if (plan.state == State::minimized && !plan.activate && !child) release_focus_and_activation(hwnd);
  // Returns whether the window was visible before, not whether the call succeeded.
  return was_visible;
}

}  // namespace vwin::user

extern "C" {

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  return vwin::user::show_window(hWnd, nCmdShow) ? TRUE : FALSE;
}

BOOL WINAPI OpenIcon(HWND hWnd) {
  // A foreign window is only logged as restored; nothing is sent to its process.
  if (auto foreign = vwin::user::foreign_window(hWnd)) {
    vwin::user::log_event("restore: \"" + vwin::to_utf8(foreign->title) + "\" of process " +
                          std::to_string(foreign->process_id));
    return TRUE;
  }
  if (!vwin::user::get_window(hWnd)) return FALSE;
  vwin::user::show_window(hWnd, SW_SHOWNORMAL);
  return TRUE;
}

}  // extern "C"
