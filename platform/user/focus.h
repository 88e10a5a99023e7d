// Focus and activation, per thread as on the platform: the active top-level window of a thread and
// its focus window. Activating a window of the foreground thread makes it the foreground window.
#pragma once

#include "winuser.h"

namespace vwin::user {

enum class ActivateBy { program, mouse };

// Makes a top-level window of this thread the active one, with WM_NCACTIVATE and WM_ACTIVATE to the
// window losing and the window gaining activation (DefWindowProc then gives the focus).
bool activate_window(HWND hwnd, ActivateBy by);
// SetFocus: WM_KILLFOCUS to the old focus, WM_SETFOCUS to the new one. Returns the old focus.
HWND set_focus(HWND hwnd);
// A window going away: the focus and activation move on before it is destroyed or hidden.
void release_focus_and_activation(HWND hwnd);

}  // namespace vwin::user
