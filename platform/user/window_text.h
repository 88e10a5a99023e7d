// The text of windows as DefWindowProc keeps it.
#pragma once

#include <string>

#include "winuser.h"

namespace vwin::user {

// Stores a window's text (DefWindowProc's WM_SETTEXT), publishing a top-level window's new title.
void store_window_text(HWND hwnd, std::u16string_view text);
std::u16string stored_window_text(HWND hwnd);
// The text through WM_GETTEXT, as GetWindowTextW reads it.
std::u16string window_text(HWND hwnd);

}  // namespace vwin::user
