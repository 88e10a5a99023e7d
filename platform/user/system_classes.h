// The classes the window system brings: the desktop, the parent of message-only windows, dialogs and the
// standard controls. Each control lives in its own file with a private state and one window procedure.
#pragma once

#include "winuser.h"

namespace vwin::user {

void register_builtin_classes();

LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK static_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK list_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK combo_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace vwin::user
