/*
 * Computes the classic non-client geometry from a window's styles. frame_insets gives each side's
 * thickness, nonclient_layout places the caption, buttons and scroll bars in window coordinates
 * under the user lock, and nonclient_hit_test maps a screen point onto those parts.
 */
#include "user/nonclient.h"

#include "user/metrics.h"
#include "user/user_lock.h"
#include "user/window.h"

namespace vwin::user {
namespace {

bool has_caption(DWORD style) {
  return (style & WS_CAPTION) == WS_CAPTION;
}

bool inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The frame lines around the window: the outer edge, the sizing border, and the border line.
int frame_edge(DWORD style, DWORD ex_style) {
  // Example for WS_OVERLAPPEDWINDOW: 2 for the thick frame, plus 4−3 for sizing, plus 1 for the
  // border, gives 4. A lone WS_EX_STATICEDGE gives 1, and a minimized window gives 0.
  if (style & WS_MINIMIZE) return 0;
  int edge = 0;
  if ((ex_style & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
    edge = 1;
  else if ((ex_style & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
    edge = 2;
  if (style & WS_THICKFRAME) edge += system_metric(SM_CXFRAME) - system_metric(SM_CXDLGFRAME);
  if ((style & (WS_BORDER | WS_DLGFRAME)) || (ex_style & WS_EX_DLGMODALFRAME)) ++edge;
  return edge;
}

RECT button_left_of(int right, int top, int size) {
  return RECT{right - size - 2, top, right, top + size};
}

}  // namespace

// Example: an overlapped window with a menu and no scroll bars gets 4 on each side and a top of
// 4+19+19 = 42.
RECT frame_insets(DWORD style, DWORD ex_style, bool menu, bool scroll_bars) {
  const int edge = frame_edge(style, ex_style);
  RECT insets{edge, edge, edge, edge};
  if (has_caption(style)) insets.top += system_metric((ex_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (menu) insets.top += system_metric(SM_CYMENU);
  if (!scroll_bars) return insets;
  if (ex_style & WS_EX_CLIENTEDGE) {
    insets.left += system_metric(SM_CXEDGE);
    insets.right += system_metric(SM_CXEDGE);
    insets.top += system_metric(SM_CYEDGE);
    insets.bottom += system_metric(SM_CYEDGE);
  }
  if (style & WS_VSCROLL)
    ((ex_style & WS_EX_LEFTSCROLLBAR) ? insets.left : insets.right) += system_metric(SM_CXVSCROLL);
  if (style & WS_HSCROLL) insets.bottom += system_metric(SM_CYHSCROLL);
  return insets;
}

NonClientLayout nonclient_layout(HWND hwnd) {
  UserLock lock(user_mutex());
  NonClientLayout layout;
  WindowPtr window = find_window(hwnd);
  if (!window) return layout;
  const RECT& rect = window->window_rect;
  const int width = rect.right - rect.left;
  const int edge = frame_edge(window->style, window->ex_style);
  // The client and window rectangles share a coordinate space, so subtracting the window origin
  // yields window coordinates.
  layout.client = RECT{window->client_rect.left - rect.left, window->client_rect.top - rect.top,
                       window->client_rect.right - rect.left, window->client_rect.bottom - rect.top};
  if (has_caption(window->style)) {
    const int height = system_metric(SM_CYCAPTION) - 1;
    layout.caption = RECT{edge, edge, width - edge, edge + height};
    if (window->style & WS_SYSMENU) {
      const int size = height - 4;
      const int top = edge + 2;
      // Example: width 300 and edge 4 give caption {4,4,296,22} and close {278,6,294,20}. Maximize
      // then comes at {260,6,276,20}, and minimize directly abuts it at {244,6,260,20}.
      layout.close_button = button_left_of(layout.caption.right - 2, top, size);
      if (window->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        layout.maximize_button = button_left_of(layout.close_button.left - 2, top, size);
        layout.minimize_button = button_left_of(layout.maximize_button.left, top, size);
      }
      layout.system_icon = RECT{edge + 2, edge + 1, edge + 18, edge + 17};
    }
  }
  // Scroll bars are placed to the right of and below the client rectangle.
  if (window->style & WS_VSCROLL)
    layout.vertical_scroll = RECT{layout.client.right, layout.client.top,
                                  layout.client.right + system_metric(SM_CXVSCROLL), layout.client.bottom};
  if (window->style & WS_HSCROLL)
    layout.horizontal_scroll = RECT{layout.client.left, layout.client.bottom, layout.client.right,
                                    layout.client.bottom + system_metric(SM_CYHSCROLL)};
  return layout;
}

LRESULT nonclient_hit_test(HWND hwnd, POINT screen) {
  const RECT window_rect = window_rect_on_screen(hwnd);
  if (!inside(window_rect, screen)) return HTNOWHERE;
  const POINT point{screen.x - window_rect.left, screen.y - window_rect.top};
  const NonClientLayout layout = nonclient_layout(hwnd);
  // Buttons and the icon are tested before the caption they lie inside. inside is half-open, so an
  // empty rectangle never matches. Any other point within the window counts as border.
  if (inside(layout.client, point)) return HTCLIENT;
  if (inside(layout.close_button, point)) return HTCLOSE;
  if (inside(layout.maximize_button, point)) return HTMAXBUTTON;
  if (inside(layout.minimize_button, point)) return HTMINBUTTON;
  if (inside(layout.system_icon, point)) return HTSYSMENU;
  if (inside(layout.caption, point)) return HTCAPTION;
  if (inside(layout.vertical_scroll, point)) return HTVSCROLL;
  if (inside(layout.horizontal_scroll, point)) return HTHSCROLL;
  return HTBORDER;
}

}  // namespace vwin::user
