// The standard scroll bars of a window: their range, page and position, showing and hiding them as the
// range asks, and painting them in the classic look.
#pragma once

#include "user/nonclient.h"
#include "winuser.h"

namespace vwin::user {

void paint_scroll_bars(HWND hwnd, HDC hdc, const NonClientLayout& layout);

}  // namespace vwin::user
