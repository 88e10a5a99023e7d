/*
 * Gives each top-level window one 32-bit top-down drawing surface and builds DCs onto it. The
 * surfaces are kept in a map guarded by its own mutex and are replaced when the window's size
 * changes. window_dc draws a window or child onto its root's surface, offset to the window's place
 * within the root and clipped by its ancestors' client areas. A minimised or empty window has no
 * surface, and a DC for it draws onto a throwaway 1x1 surface. The screen DC draws on one
 * screen-sized surface that is made on first use.
 */
#include "user/window_surface.h"

#include <map>
#include <mutex>

#include "gdi/gdi.h"
#include "user/metrics.h"
#include "user/user_lock.h"
#include "user/window.h"

namespace vwin::user {
namespace {

struct Surfaces {
  std::mutex mutex;
  std::map<HWND, std::shared_ptr<gdi::Surface>> by_window;
};

Surfaces& surfaces() {
  static Surfaces instance;
  return instance;
}

std::shared_ptr<gdi::Surface> new_surface(int width, int height) {
  return gdi::Surface::create(gdi::SurfaceFormat{width, height, 32, gdi::RowOrder::top_down, 4, {}, false});
}

RECT intersect(const RECT& a, const RECT& b) {
  RECT result{};
  IntersectRect(&result, &a, &b);
  return result;
}

// The area of `hwnd` on its top-level surface, cut by the client areas of its parents.
RECT visible_area(HWND hwnd, DcArea area, POINT& origin) {
  UserLock lock(user_mutex());
  const HWND top = root_of(hwnd);
  const RECT top_rect = window_rect_on_screen(top);
  WindowPtr window = find_window(hwnd);
  // A child's rectangles are relative to its parent's client origin, so they are moved to screen
  // coordinates by that origin and then to surface coordinates by subtracting the top-level
  // window's screen position.
  RECT rect = area == DcArea::client ? window->client_rect : window->window_rect;
  if (!is_top_level(*window)) {
    const POINT parent_origin = client_origin_on_screen(window->parent);
    OffsetRect(&rect, parent_origin.x, parent_origin.y);
  }
  OffsetRect(&rect, -top_rect.left, -top_rect.top);
  origin = POINT{rect.left, rect.top};
  // Each ancestor below the top level clips the rectangle to its own client area, which cuts off a
  // child that sticks out of its parent. origin stays unclipped, so drawing offsets do not shift.
  for (WindowPtr current = window; current && !is_top_level(*current); current = find_window(current->parent)) {
    WindowPtr parent = find_window(current->parent);
    if (!parent) break;
    const POINT parent_origin = client_origin_on_screen(parent->handle);
    RECT client{0, 0, parent->client_rect.right - parent->client_rect.left,
                parent->client_rect.bottom - parent->client_rect.top};
    OffsetRect(&client, parent_origin.x - top_rect.left, parent_origin.y - top_rect.top);
    rect = intersect(rect, client);
  }
  return rect;
}

}  // namespace

std::shared_ptr<gdi::Surface> top_level_surface(HWND top) {
  RECT rect{};
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(top);
    if (!window || (window->style & WS_MINIMIZE)) return nullptr;
    rect = window->window_rect;
  }
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  std::lock_guard lock(surfaces().mutex);
  auto& surface = surfaces().by_window[top];
  // A surface is kept while its size matches; any resize allocates a new, empty one, losing what
  // was drawn before.
  if (!surface || surface->width() != width || surface->height() != height) surface = new_surface(width, height);
  return surface;
}

HDC window_dc(HWND hwnd, DcArea area, const RECT* limit) {
  if (!find_window(hwnd)) return nullptr;
  auto surface = top_level_surface(root_of(hwnd));
  if (!surface) surface = new_surface(1, 1);
  POINT origin{};
  RECT clip = visible_area(hwnd, area, origin);
  if (limit) {
    RECT narrowed = *limit;
    // limit is given in the window's own coordinates and is shifted by origin into surface
    // coordinates before it narrows the clip.
    OffsetRect(&narrowed, origin.x, origin.y);
    clip = intersect(clip, narrowed);
  }
  return gdi::create_surface_dc(std::move(surface), origin, clip);
}

void release_surface(HWND top) {
  std::lock_guard lock(surfaces().mutex);
  surfaces().by_window.erase(top);
}

HDC screen_dc() {
  static const auto screen = new_surface(screen_width(), screen_height());
  return gdi::create_surface_dc(screen, POINT{0, 0}, RECT{0, 0, screen_width(), screen_height()});
}

}  // namespace vwin::user
