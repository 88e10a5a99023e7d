/*
 * Keeps each window's vertical and horizontal scroll state and serves the scroll-bar API and
 * non-client painting from it. SetScrollInfo is the only writer of range, page and position:
 * SetScrollPos and SetScrollRange build a SCROLLINFO for it, and the getters read through
 * GetScrollInfo. The state is touched only under the user mutex. Painting copies it out first and
 * draws without the lock. Showing or hiding a bar flips its style bit and then asks for a frame
 * change.
 */
#include "user/scroll_bars.h"

#include <algorithm>

#include "errhandlingapi.h"
#include "user/classic_draw.h"
#include "user/nonclient_paint.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_pos.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// SB_VERT and SB_HORZ map to the window's state; any other bar value, SB_BOTH and SB_CTL included,
// gives nullptr, which callers report as an invalid parameter.
ScrollState* state_of(Window& window, int bar) {
  if (bar == SB_VERT) return &window.vertical_scroll;
  if (bar == SB_HORZ) return &window.horizontal_scroll;
  return nullptr;
}

// A bar scrolls only when the range holds more positions than one page; the range is counted in 64
// bits so extreme min and max can't overflow. Example: min 0, max 99, page 10 gives range 100 >
// 10, scrollable.
bool scrollable(const ScrollState& state) {
  const long long range = static_cast<long long>(state.max) - state.min + 1;
  return range > 0 && range > static_cast<long long>(state.page) && state.max > state.min;
}

// The highest position lets the last page end at max. Example: min 0, max 99, page 10 gives top
// 90, so 95 clamps to 90 and -5 to 0; page 0 gives top 99.
int clamp_pos(const ScrollState& state, int pos) {
  const int page = static_cast<int>(state.page);
  const int top = std::max(state.min, state.max - std::max(page - 1, 0));
  return std::clamp(pos, state.min, top);
}

// Shows or hides the bar (its style bit) and lays the frame out again when that changes.
void show_bar(HWND hwnd, int bar, bool show) {
  // Any bar value other than SB_VERT or SB_HORZ touches both style bits.
  const DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : (WS_VSCROLL | WS_HSCROLL);
  bool changed = false;
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    if (!window) return;
    const DWORD style = show ? (window->style | bits) : (window->style & ~bits);
    changed = style != window->style;
    window->style = style;
  }
  // The frame is laid out again only on a real change, after the lock's scope has ended; the zero
  // position and size are ignored under SWP_NOMOVE and SWP_NOSIZE.
  if (changed)
    set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void paint_track(HDC hdc, const RECT& track) {
  const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
  fill_sys(hdc, track, COLOR_3DFACE);
  // Checkerboard: the start column alternates each row, so lit pixels are those where x + y is
  // even, whatever the track's left edge.
  for (int y = track.top; y < track.bottom; ++y)
    for (int x = track.left + ((y + track.left) & 1); x < track.right; x += 2) SetPixel(hdc, x, y, light);
}

void paint_bar(HDC hdc, RECT area, const ScrollState& state, bool vertical) {
  if (IsRectEmpty(&area)) return;
  // Arrow boxes are at most 16 pixels and at most half the bar, so they never overlap; the track
  // between them may be empty.
  const int arrow = vertical ? std::min(16, rect_height(area) / 2) : std::min(16, rect_width(area) / 2);
  const UINT inactive = (state.disabled || !scrollable(state)) ? DFCS_INACTIVE : 0;
  RECT first = area, second = area, track = area;
  if (vertical) {
    first.bottom = first.top + arrow;
    second.top = second.bottom - arrow;
    track = RECT{area.left, first.bottom, area.right, second.top};
  } else {
    first.right = first.left + arrow;
    second.left = second.right - arrow;
    track = RECT{first.right, area.top, second.left, area.bottom};
  }
  DrawFrameControl(hdc, &first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(hdc, &second, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  paint_track(hdc, track);
  // Disabled or unscrollable bars get grey arrows and no thumb, which also keeps range above page
  // for the division below.
  if (inactive) return;
  const int length = vertical ? rect_height(track) : rect_width(track);
  const long long range = static_cast<long long>(state.max) - state.min + 1;
  const int page = std::max<int>(1, static_cast<int>(state.page));
  // Thumb length is the page's share of the range, at least 8 pixels, with a page of 0 counted as
  // 1. Example: track 200, range 100, page 10 gives thumb 20, span 90, and pos 45 gives offset 180
  // * 45 / 90 = 90.
  const int thumb = std::max(8, static_cast<int>(length * std::min<long long>(page, range) / range));
  const long long span = std::max<long long>(1, range - page);
  const int offset = static_cast<int>((length - thumb) * (state.pos - state.min) / span);
  RECT box = track;
  if (vertical) {
    box.top += offset;
    box.bottom = box.top + thumb;
  } else {
    box.left += offset;
    box.right = box.left + thumb;
  }
  DrawEdge(hdc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

}  // namespace

void paint_scroll_bars(HWND hwnd, HDC hdc, const NonClientLayout& layout) {
  ScrollState vertical, horizontal;
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    if (!window) return;
    vertical = window->vertical_scroll;
    horizontal = window->horizontal_scroll;
  }
  paint_bar(hdc, layout.vertical_scroll, vertical, true);
  paint_bar(hdc, layout.horizontal_scroll, horizontal, false);
  // Fills the square where both bars meet.
  if (!IsRectEmpty(&layout.vertical_scroll) && !IsRectEmpty(&layout.horizontal_scroll))
    fill_sys(hdc,
             RECT{layout.vertical_scroll.left, layout.horizontal_scroll.top, layout.vertical_scroll.right,
                  layout.horizontal_scroll.bottom},
             COLOR_3DFACE);
}

}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  WindowPtr window = get_window(hwnd);
  if (!window || !lpsi) return 0;
  bool show = false;
  int pos = 0;
  {
    UserLock lock(user_mutex());
    ScrollState* state = state_of(*window, nBar);
    if (!state) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (lpsi->fMask & SIF_RANGE) {
      state->min = lpsi->nMin;
      state->max = lpsi->nMax;
    }
    if (lpsi->fMask & SIF_PAGE) state->page = lpsi->nPage;
    if (lpsi->fMask & SIF_POS) state->pos = lpsi->nPos;
    // The position is clamped even when only the range or page changed, so a shrinking range pulls
    // it in.
    state->pos = clamp_pos(*state, state->pos);
    pos = state->pos;
    // SIF_DISABLENOSCROLL keeps an unscrollable bar shown but disabled; otherwise such a bar is
    // hidden, though only when range or page was set.
    show = scrollable(*state) || (lpsi->fMask & SIF_DISABLENOSCROLL);
    state->disabled = !scrollable(*state);
  }
  if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) show_bar(hwnd, nBar, show);
  if (redraw) redraw_frame(hwnd);
  return pos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  WindowPtr window = get_window(hwnd);
  if (!window || !lpsi) return FALSE;
  UserLock lock(user_mutex());
  const ScrollState* state = state_of(*window, nBar);
  if (!state) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = state->min;
    lpsi->nMax = state->max;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = state->page;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = state->pos;
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = state->pos;
  return TRUE;
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  // The old position is read first because SetScrollInfo returns only the new one.
  const int old = GetScrollPos(hWnd, nBar);
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  return old;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hWnd, nBar, &info) ? info.nPos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  // Success is judged by whether the window exists, not by what SetScrollInfo returned.
  return get_window(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hWnd, nBar, &info)) return FALSE;
  if (lpMinPos) *lpMinPos = info.nMin;
  if (lpMaxPos) *lpMaxPos = info.nMax;
  return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (!get_window(hWnd)) return FALSE;
  show_bar(hWnd, wBar, bShow);
  return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  WindowPtr window = get_window(hWnd);
  if (!window) return FALSE;
  {
    UserLock lock(user_mutex());
    for (int bar : {SB_VERT, SB_HORZ})
      if (static_cast<int>(wSBflags) == bar || wSBflags == SB_BOTH) state_of(*window, bar)->disabled = wArrows != 0;
  }
  redraw_frame(hWnd);
  return TRUE;
}

}  // extern "C"
