// MoveToEx, LineTo, Polyline, Rectangle and Ellipse.
#include <algorithm>
#include <cmath>

#include "errhandlingapi.h"
#include "gdi/blit.h"
#include "gdi/device_context.h"
#include "gdi/pattern.h"
#include "gdi/pen_painter.h"
#include "gdi/raster_op.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

DWORD brush_rop(const DeviceContext& dc) {
  // Turns the binary mix mode into the matching ternary code and places it in bits 16..23, where
  // rop3_code reads it.
  return static_cast<DWORD>(rop3_from_rop2(dc.attributes.rop2)) << 16;
}

// The pen's band along each edge of a device rectangle: centred on the edge, or inside it for
// PS_INSIDEFRAME.
void frame_with_pen(DeviceContext& dc, const RECT& r) {
  PenPainter pen(dc);
  if (!pen.draws()) return;
  // Thin pens, and wide pens of any style but PS_INSIDEFRAME, trace the edges with line(). The
  // corners use right - 1 and bottom - 1 because right and bottom are exclusive. line() omits each
  // end point, so a thin pen plots each corner once around the closed loop.
  if (pen.width() <= 1 || dc.pen()->style() != PS_INSIDEFRAME) {
    const POINT corners[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    for (int i = 0; i < 4; ++i) pen.line(corners[i], corners[(i + 1) % 4]);
    return;
  }
  // The band is capped at half the smaller side plus one. Example: width 10 on a 6 x 4 rectangle
  // gives w = 3.
  const int w = std::min<int>(pen.width(), std::min(r.right - r.left, r.bottom - r.top) / 2 + 1);
  const std::uint32_t color = dc.surface().value_of(dc.pen()->log().lopnColor);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const bool edge = x < r.left + w || x >= r.right - w || y < r.top + w || y >= r.bottom - w;
      // Inside-frame bands are plain pen-coloured pixels under the mix mode, with no dash pattern.
      if (edge) pen.pixel(x, y, color);
    }
  }
}

bool inside_ellipse(double x, double y, double cx, double cy, double rx, double ry) {
  // Radii of zero or less mean nothing is inside. This also empties the pen's inner ellipse once w
  // reaches a radius, so the whole shape becomes outline.
  if (rx <= 0 || ry <= 0) return false;
  const double u = (x - cx) / rx, v = (y - cy) / ry;
  return u * u + v * v <= 1.0;
}

void draw_ellipse(DeviceContext& dc, const RECT& r) {
  // The centre lies between the pixel indices (right and bottom are exclusive), and the radius is
  // half the full extent. {0,0,10,6} gives centre (4.5, 2.5) and radii 5 and 3.
  const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  PenPainter pen(dc);
  const int w = pen.draws() ? pen.width() : 0;
  const Pattern pattern(dc, *dc.brush());
  const BYTE code = rop3_from_rop2(dc.attributes.rop2);
  Surface& surface = dc.surface();
  const std::uint32_t pen_color = surface.value_of(dc.pen()->log().lopnColor);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (!inside_ellipse(x, y, cx, cy, rx, ry)) continue;
      // Pixels inside the outer ellipse but outside the one shrunk by the pen width form the
      // outline; the rest get the brush.
      if (w > 0 && !inside_ellipse(x, y, cx, cy, rx - w, ry - w)) {
        pen.pixel(x, y, pen_color);
      } else if (const auto p = pattern.at(x, y); p && dc.visible(x, y)) {
        surface.set_pixel(x, y, apply_rop3(code, *p, 0, surface.pixel(x, y)) & surface.value_mask());
      }
    }
  }
}

RECT ordered(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

}  // namespace
}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->attributes.current_position;
  // The position is stored in logical coordinates; LineTo converts it when it draws.
  dc->attributes.current_position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return FALSE;
  const POINT from = dc->attributes.current_position;
  // A fresh PenPainter per call restarts the dash pattern at each LineTo.
  PenPainter(*dc).line(dc->to_device(from.x, from.y), dc->to_device(x, y));
  dc->attributes.current_position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return FALSE;
  if (!points || count < 2) {
    // Fewer than two points cannot form a segment, and the caller learns this through the
    // last-error code.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // One painter for all segments keeps the dash phase continuous along the polyline.
  PenPainter pen(*dc);
  for (int i = 1; i < count; ++i) {
    pen.line(dc->to_device(points[i - 1].x, points[i - 1].y), dc->to_device(points[i].x, points[i].y));
  }
  return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return FALSE;
  // ordered() swaps edges so that inverted coordinates, or a mapping that flips an axis, still
  // give left < right and top < bottom.
  const RECT r = ordered(dc->to_device(RECT{left, top, right, bottom}));
  const bool outlined = dc->pen()->style() != PS_NULL;
  // Without a pen the filled area is one pixel smaller on the right and at the bottom, as on the platform.
  const RECT inner = outlined ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                              : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
  // The fill goes first, so where a wide pen's band overlaps it, the pen is drawn on top.
  pattern_blit(*dc, inner, *dc->brush(), brush_rop(*dc));
  if (outlined) frame_with_pen(*dc, r);
  return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return FALSE;
  // Outline and fill are drawn together in a single pass over the bounding box.
  draw_ellipse(*dc, ordered(dc->to_device(RECT{left, top, right, bottom})));
  return TRUE;
}

}  // extern "C"
