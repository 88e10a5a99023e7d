// DefWindowProc's behaviour, for the built-in procedures that pass messages on.
#pragma once

#include "winuser.h"

namespace vwin::user {

LRESULT default_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace vwin::user
