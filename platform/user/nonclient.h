// The non-client area of the classic look: frame, caption with its buttons, scroll bars. Sizes follow
// the window's styles; hit testing answers the HT codes of these parts.
#pragma once

#include "winuser.h"

namespace vwin::user {

// Thickness of each side of the frame around the client area (caption and menu bar included in top).
// With `scroll_bars` the scroll bars and the client edge count, as for WM_NCCALCSIZE.
RECT frame_insets(DWORD style, DWORD ex_style, bool menu, bool scroll_bars);
// The parts of the non-client area, in window coordinates (0,0 is the window's top-left corner).
struct NonClientLayout {
  RECT caption{};  // empty without a caption
  RECT close_button{};
  RECT minimize_button{};
  RECT maximize_button{};
  RECT system_icon{};
  RECT vertical_scroll{};
  RECT horizontal_scroll{};
  RECT client{};
};
NonClientLayout nonclient_layout(HWND hwnd);
// DefWindowProc's WM_NCHITTEST for a screen point.
LRESULT nonclient_hit_test(HWND hwnd, POINT screen);

}  // namespace vwin::user
