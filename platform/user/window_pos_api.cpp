// Rectangles and coordinates: GetWindowRect, GetClientRect, MoveWindow, SetWindowPos, the mapping
// between screen and client coordinates, AdjustWindowRectEx, and the windows at a point.
#include "user/input_routing.h"
#include "user/nonclient.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_pos.h"

using namespace vwin::user;

namespace {

// The screen position of a window's client origin; the screen itself for NULL.
bool origin_of(HWND hwnd, POINT& origin) {
  // NULL and the desktop map to the screen origin (0,0); any other handle must be a known window,
  // or the call fails.
  origin = POINT{0, 0};
  if (!hwnd || hwnd == desktop_window()) return true;
  if (!get_window(hwnd)) return false;
  origin = client_origin_on_screen(hwnd);
  return true;
}

HWND child_at(HWND parent, POINT point, UINT flags) {
  WindowPtr window = get_window(parent);
  if (!window) return nullptr;
  UserLock lock(user_mutex());
  // The test is made in the parent's client coordinates. With a client width of 100, x = 100
  // already misses, since PtInRect excludes the right and bottom edges, and a point outside gives
  // null.
  RECT client{0, 0, window->client_rect.right - window->client_rect.left,
              window->client_rect.bottom - window->client_rect.top};
  if (!PtInRect(&client, point)) return nullptr;
  // Children are tested in list order and the first whose window_rect contains the point wins.
  // window_rect is compared directly because it is kept relative to the parent's client origin,
  // like the point. CWP_ALL skips no child.
  for (HWND child : window->children) {
    WindowPtr candidate = find_window(child);
    if (!candidate) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(candidate->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (candidate->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (candidate->ex_style & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(&candidate->window_rect, point)) return child;
  }
  // A point inside the client area that falls on no child gives the parent itself.
  return parent;
}

}  // namespace

extern "C" {

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!get_window(hWnd) || !lpRect) return FALSE;
  *lpRect = window_rect_on_screen(hWnd);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  WindowPtr window = get_window(hWnd);
  if (!window || !lpRect) return FALSE;
  UserLock lock(user_mutex());
  *lpRect = RECT{0, 0, window->client_rect.right - window->client_rect.left,
                 window->client_rect.bottom - window->client_rect.top};
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  return set_window_pos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags) ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  // MoveWindow keeps the Z order and activation, and bRepaint FALSE becomes SWP_NOREDRAW, which
  // skips all invalidation.
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW);
  return set_window_pos(hWnd, nullptr, X, Y, nWidth, nHeight, flags) ? TRUE : FALSE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  POINT origin{};
  // When the origin cannot be found the point is left untouched and FALSE is returned.
  if (!origin_of(hWnd, origin) || !lpPoint) return FALSE;
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  POINT origin{};
  if (!origin_of(hWnd, origin) || !lpPoint) return FALSE;
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT from{}, to{};
  if (!origin_of(hWndFrom, from) || !origin_of(hWndTo, to)) return 0;
  // Points move by the difference between the two client origins. Mapping from origin (100,50) to
  // origin (30,20) adds (70,30) to every point.
  const LONG dx = from.x - to.x;
  const LONG dy = from.y - to.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // The shift is packed with dx in the low word and dy in the high word, each truncated to 16
  // bits.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) return FALSE;
  // Scroll bar styles are removed before the insets are measured, so they never widen the
  // rectangle.
  const RECT insets = frame_insets(dwStyle & ~(WS_VSCROLL | WS_HSCROLL), dwExStyle, bMenu, false);
  lpRect->left -= insets.left;
  lpRect->top -= insets.top;
  lpRect->right += insets.right;
  lpRect->bottom += insets.bottom;
  // WS_EX_CLIENTEDGE adds 2 more pixels on every side, beyond the frame insets.
  if (dwExStyle & WS_EX_CLIENTEDGE) InflateRect(lpRect, 2, 2);
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

HWND WINAPI WindowFromPoint(POINT Point) {
  int hit = 0;
  // The hit-test code filled in by window_at_point is discarded.
  return window_at_point(Point, hit);
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  return child_at(hWndParent, Point, CWP_ALL);
}

HWND WINAPI ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
  return child_at(hwnd, pt, flags);
}

}  // extern "C"
