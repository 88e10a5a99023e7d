// Painting the non-client area in the classic look: the frame, the caption (blue gradient when active,
// grey when not) with the title, icon and buttons, the client edge and the scroll bars.
#pragma once

#include "winuser.h"

namespace vwin::user {

void paint_nonclient(HWND hwnd);
// The frame must be painted again (activation or title changed).
void redraw_frame(HWND hwnd);
// WM_NCACTIVATE's default: the caption shows the window active or not.
void set_caption_active(HWND hwnd, bool active);

}  // namespace vwin::user
