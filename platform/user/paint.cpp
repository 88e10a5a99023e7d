// Invalid areas, WM_PAINT, BeginPaint / EndPaint, GetDC / ReleaseDC.
#include "user/paint.h"

#include "errhandlingapi.h"
#include "user/messages.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_surface.h"

namespace vwin::user {
namespace {

// The client size at origin 0,0, the rectangle invalid areas are clipped to.
RECT client_area(const Window& window) {
  return RECT{0, 0, window.client_rect.right - window.client_rect.left,
              window.client_rect.bottom - window.client_rect.top};
}

bool needs_work(const Window& window) {
  // A frame-only change also counts, so it still produces a WM_PAINT that reaches BeginPaint and
  // its WM_NCPAINT.
  return window.needs_paint || window.frame_pending;
}

// The children under `area` (parent client coordinates) are drawn over when the parent paints.
void invalidate_children(Window& parent, const RECT& area) {
  // Child window rectangles are compared in parent client coordinates, and the overlap is shifted
  // into the child's client coordinates. E.g. child window_rect {10,10,110,60}, client_rect
  // {12,12,108,58}, area {0,0,50,50}: overlap {10,10,50,50} becomes {-2,-2,38,38}, and invalidate
  // clips it to {0,0,38,38}. Passing children=true carries this down every level.
  for (HWND hwnd : parent.children) {
    WindowPtr child = find_window(hwnd);
    if (!child || !(child->style & WS_VISIBLE)) continue;
    RECT overlap{};
    if (!IntersectRect(&overlap, &area, &child->window_rect)) continue;
    child->frame_pending = true;
    OffsetRect(&overlap, -child->client_rect.left, -child->client_rect.top);
    invalidate(child->handle, &overlap, true, true);
  }
}

HWND first_needing_paint(HWND hwnd, DWORD thread_id, HWND filter, bool inside_filter) {
  WindowPtr window = find_window(hwnd);
  if (!window || !(window->style & WS_VISIBLE)) return nullptr;
  // Once the search passes the filter window, its whole subtree qualifies; with no filter every
  // window does.
  inside_filter = inside_filter || hwnd == filter || !filter;
  // A window already between BeginPaint and EndPaint is skipped, but its children are still
  // searched. Parents come before children, and children are tried from the back of the list.
  if (inside_filter && window->thread_id == thread_id && needs_work(*window) && !window->painting) return hwnd;
  for (auto it = window->children.rbegin(); it != window->children.rend(); ++it)
    if (HWND found = first_needing_paint(*it, thread_id, filter, inside_filter)) return found;
  return nullptr;
}

void collect_needing_paint(HWND hwnd, std::vector<HWND>& out) {
  WindowPtr window = find_window(hwnd);
  // An invisible window hides its whole subtree; unlike first_needing_paint there is no thread or
  // painting check.
  if (!window || !(window->style & WS_VISIBLE)) return;
  if (needs_work(*window)) out.push_back(hwnd);
  for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) collect_needing_paint(*it, out);
}

}  // namespace

HWND window_needing_paint(DWORD thread_id, HWND filter) {
  UserLock lock(user_mutex());
  WindowPtr desktop = find_window(desktop_window());
  // Top-level windows are searched in the desktop's child order, and the first hit wins.
  for (HWND top : desktop->children)
    if (HWND found = first_needing_paint(top, thread_id, filter, false)) return found;
  return nullptr;
}

void invalidate(HWND hwnd, const RECT* rect, bool erase, bool children) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  // Windows not really visible gather no invalid area.
  if (!window || !really_visible(hwnd)) return;
  RECT area = client_area(*window);
  // A rectangle wholly outside the client area, or an empty client area, adds nothing.
  if (rect && !IntersectRect(&area, &area, rect)) return;
  if (IsRectEmpty(&area)) return;
  // One rectangle is kept: {0,0,10,10} and then {50,50,60,60} become {0,0,60,60}.
  if (window->needs_paint)
    UnionRect(&window->update_rect, &window->update_rect, &area);
  else
    window->update_rect = area;
  window->needs_paint = true;
  // The erase request sticks until BeginPaint or a full validation clears it.
  window->erase_pending = window->erase_pending || erase;
  if (children) invalidate_children(*window, area);
}

// One rectangle is kept, so a partial validation leaves the whole rectangle to paint.
void validate(HWND hwnd, const RECT* rect) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window || !window->needs_paint) return;
  // Only a rect covering the whole update rectangle clears it: update {0,0,100,100} with rect
  // {0,0,50,100} leaves it unchanged; nullptr always clears.
  if (rect) {
    RECT overlap{};
    IntersectRect(&overlap, &window->update_rect, rect);
    if (!EqualRect(&overlap, &window->update_rect)) return;
  }
  window->needs_paint = false;
  window->erase_pending = false;
  window->update_rect = RECT{};
}

void invalidate_all(HWND hwnd) {
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    if (!window || !really_visible(hwnd)) return;
    // The frame is flagged under its own lock scope because invalidate takes the lock itself.
    window->frame_pending = true;
  }
  invalidate(hwnd, nullptr, true, true);
  UserLock lock(user_mutex());
  // invalidate can return without marking, e.g. for an empty client area; the forced flag still
  // gets the frame painted, with an empty update rectangle.
  if (WindowPtr window = find_window(hwnd); window && !window->needs_paint) window->needs_paint = true;
}

void update_now(HWND hwnd, bool children) {
  std::vector<HWND> pending;
  {
    UserLock lock(user_mutex());
    if (!children) {
      WindowPtr window = find_window(hwnd);
      if (window && needs_work(*window) && really_visible(hwnd)) pending.push_back(hwnd);
    } else if (really_visible(hwnd)) {
      collect_needing_paint(hwnd, pending);
    }
  }
  for (HWND window : pending) {
    WindowPtr current = find_window(window);
    // Rechecked per window, because painting an earlier window in the list can change a later
    // one's state.
    if (current && needs_work(*current)) send_message(window, WM_PAINT, 0, 0);
  }
}

}  // namespace vwin::user

using namespace vwin::user;

namespace {

void send_nc_paint_if_pending(HWND hwnd) {
  bool pending = false;
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    pending = window && window->frame_pending;
    // Cleared before sending, so a BeginPaint reached again from the WM_NCPAINT handler does not
    // resend it; wParam 1 means the whole frame.
    if (pending) window->frame_pending = false;
  }
  if (pending) send_message(hwnd, WM_NCPAINT, 1, 0);
}

}  // namespace

extern "C" {

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint || !get_window(hWnd)) return nullptr;
  // The frame is painted before the client state is taken.
  send_nc_paint_if_pending(hWnd);
  RECT update{};
  bool erase = false;
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hWnd);
    if (!window) return nullptr;
    // rcPaint stays empty when only the frame was pending.
    update = window->needs_paint ? window->update_rect : RECT{};
    erase = window->erase_pending;
    window->needs_paint = false;
    window->erase_pending = false;
    window->update_rect = RECT{};
    // painting makes window_needing_paint skip this window until EndPaint, even if it is
    // invalidated again meanwhile.
    window->painting = true;
  }
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = window_dc(hWnd, DcArea::client, &update);
  lpPaint->rcPaint = update;
  lpPaint->fErase = erase ? TRUE : FALSE;
  // A nonzero WM_ERASEBKGND result means the background was erased, so fErase is turned off.
  if (erase && send_message(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0)) lpPaint->fErase = FALSE;
  return lpPaint->hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  {
    UserLock lock(user_mutex());
    // Clears painting and deletes the DC; returns TRUE even for an unknown window.
    if (WindowPtr window = find_window(hWnd)) window->painting = false;
  }
  if (lpPaint && lpPaint->hdc) DeleteDC(lpPaint->hdc);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  // A null window gives a DC for the whole screen.
  if (!hWnd) return screen_dc();
  if (!get_window(hWnd)) return nullptr;
  return window_dc(hWnd, DcArea::client);
}

HDC WINAPI GetWindowDC(HWND hWnd) {
  if (!hWnd) return screen_dc();
  if (!get_window(hWnd)) return nullptr;
  return window_dc(hWnd, DcArea::window);
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
  // The window handle is ignored; only the DC matters.
  return hDC && DeleteDC(hDC) ? 1 : 0;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  // A null window is accepted and nothing is invalidated; children are always invalidated too.
  if (!hWnd) return TRUE;
  if (!get_window(hWnd)) return FALSE;
  invalidate(hWnd, lpRect, bErase, true);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  if (!hWnd) return TRUE;
  if (!get_window(hWnd)) return FALSE;
  validate(hWnd, lpRect);
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  WindowPtr window = get_window(hWnd);
  if (!window) return FALSE;
  RECT update{};
  bool pending = false;
  {
    UserLock lock(user_mutex());
    // Reading does not clear the update state; BeginPaint still gets the same rectangle.
    pending = window->needs_paint;
    update = pending ? window->update_rect : RECT{};
  }
  if (lpRect) *lpRect = update;
  // With bErase, a pending erase is carried out now and its flag cleared, so BeginPaint will not
  // erase again.
  if (pending && bErase) {
    bool erase = false;
    {
      UserLock lock(user_mutex());
      erase = window->erase_pending;
      window->erase_pending = false;
    }
    if (erase) {
      HDC hdc = window_dc(hWnd, DcArea::client, &update);
      send_message(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
      DeleteDC(hdc);
    }
  }
  return pending ? TRUE : FALSE;
}

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, void*, UINT flags) {
  // A null window means the desktop.
  const HWND hwnd = hWnd ? hWnd : desktop_window();
  if (!get_window(hwnd)) return FALSE;
  // Children are included unless RDW_NOCHILDREN is given without RDW_ALLCHILDREN.
  const bool children = (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN);
  if (flags & RDW_INVALIDATE) invalidate(hwnd, lprcUpdate, flags & RDW_ERASE, children);
  // RDW_FRAME flags only this window's frame, not its children's.
  if (flags & RDW_FRAME) {
    UserLock lock(user_mutex());
    if (WindowPtr window = find_window(hwnd)) window->frame_pending = true;
  }
  // Steps run in order invalidate, frame, validate, update, so RDW_INVALIDATE | RDW_VALIDATE with
  // the same rectangle ends validated.
  if (flags & RDW_VALIDATE) validate(hwnd, lprcUpdate);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) update_now(hwnd, children);
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  if (!get_window(hWnd)) return FALSE;
  // Only this window is painted, never its children.
  update_now(hWnd, false);
  return TRUE;
}

}  // extern "C"
