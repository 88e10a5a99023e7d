// Invalid areas and WM_PAINT. A window keeps one rectangle that needs painting; invalidating a window
// invalidates the children under the area too (they are drawn over by the parent's painting).
#pragma once

#include "winuser.h"

namespace vwin::user {

// A window of the thread that needs painting (parents before children), or nullptr.
HWND window_needing_paint(DWORD thread_id, HWND filter);
// Adds `rect` (client coordinates; nullptr: the whole client area) to the window's invalid area.
void invalidate(HWND hwnd, const RECT* rect, bool erase, bool children);
void validate(HWND hwnd, const RECT* rect);
// Invalidates the window's whole area including its frame (after creation, a move or a size change).
void invalidate_all(HWND hwnd);
// Sends WM_PAINT (and WM_NCPAINT) to the window and its children that need it, now.
void update_now(HWND hwnd, bool children);

}  // namespace vwin::user
