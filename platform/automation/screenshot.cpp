/*
 * Takes a window's picture in four steps: it repaints what is pending in the top-level window,
 * copies that window's surface, draws each visible owned popup over it at its offset, and crops to
 * the requested window's rectangle. anything_pending and owned_popups each take the user lock per
 * call. render_window calls the window functions between them without holding it.
 */
#include "automation/screenshot.h"

#include <vector>

#include "gdi/gdi.h"
#include "user/user.h"

namespace vwin::user {
namespace {

// Caps each repaint loop, so a window that keeps invalidating itself while painting cannot stall
// the capture.
constexpr int kPaintRounds = 16;

bool anything_pending(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window || !(window->style & WS_VISIBLE)) return false;
  // Only visible windows are searched, so a hidden child and everything under it count as having
  // nothing pending.
  if (window->needs_paint || window->frame_pending) return true;
  for (HWND child : window->children)
    if (anything_pending(child)) return true;
  return false;
}

// The windows a person sees over the top-level window: its visible popups (a dropped combo box list),
// topmost last.
std::vector<HWND> owned_popups(HWND top) {
  std::vector<HWND> popups;
  UserLock lock(user_mutex());
  const auto& tops = find_window(desktop_window())->children;
  // Desktop children are walked in reverse, and popups are drawn in the order returned, so later
  // entries cover earlier ones.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    WindowPtr window = find_window(*it);
    if (window && *it != top && window->owner == top && (window->style & WS_VISIBLE)) popups.push_back(*it);
  }
  return popups;
}

void draw_over(gdi::Surface& target, const gdi::Surface& source, POINT at) {
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      if (target.contains(at.x + x, at.y + y)) target.set_pixel(at.x + x, at.y + y, source.pixel(x, y));
}

std::shared_ptr<gdi::Surface> crop(const gdi::Surface& source, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  auto result = gdi::Surface::create(gdi::SurfaceFormat{width, height, 32, gdi::RowOrder::top_down, 4, {}, false});
  if (!result) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (source.contains(area.left + x, area.top + y))
        result->set_pixel(x, y, source.pixel(area.left + x, area.top + y));
  return result;
}

}  // namespace

std::shared_ptr<gdi::Surface> render_window(HWND hwnd, std::string& error) {
  const HWND top = GetAncestor(hwnd, GA_ROOT);
  if (!top || !IsWindowVisible(hwnd) || IsIconic(top)) {
    error = "the window is not visible";
    return nullptr;
  }
  for (int round = 0; round < kPaintRounds && anything_pending(top); ++round) update_now(top, true);
  auto own = top_level_surface(top);
  if (!own) {
    error = "the window has no area";
    return nullptr;
  }
  RECT top_rect{};
  GetWindowRect(top, &top_rect);
  // A full-size crop makes a copy, so drawing popups over it leaves the window's own surface
  // unchanged.
  auto surface = crop(*own, RECT{0, 0, own->width(), own->height()});
  for (HWND popup : owned_popups(top)) {
    for (int round = 0; round < kPaintRounds && anything_pending(popup); ++round) update_now(popup, true);
    RECT popup_rect{};
    GetWindowRect(popup, &popup_rect);
    if (auto pixels = top_level_surface(popup))
      draw_over(*surface, *pixels, POINT{popup_rect.left - top_rect.left, popup_rect.top - top_rect.top});
  }
  if (hwnd == top) return surface;
  RECT area{};
  GetWindowRect(hwnd, &area);
  // Window rectangles are in screen coordinates, so shifting by the top-level window's corner
  // gives the control's place in the surface. For example, a top-level window at (100,50) and a
  // control at (130,80)-(230,100) give the area (30,30)-(130,50).
  OffsetRect(&area, -top_rect.left, -top_rect.top);
  return crop(*surface, area);
}

bool save_screenshot(HWND hwnd, const std::filesystem::path& file, std::string& error) {
  auto surface = render_window(hwnd, error);
  if (!surface) return false;
  if (!gdi::write_png(*surface, file)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace vwin::user
