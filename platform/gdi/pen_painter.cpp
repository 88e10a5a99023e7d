/*
 * Draws pen strokes on a device context's surface. The constructor snapshots the pen's style,
 * width and colour and the background settings. line() walks Bresenham steps, and each drawn pixel
 * goes through pixel(), which clips to the visible area and mixes with the destination by the
 * binary raster operation. pattern_step_ is never reset, so one painter drawing several lines
 * carries the dash phase from one segment into the next.
 */
#include "gdi/pen_painter.h"

#include <cstdlib>
#include <span>

#include "gdi/raster_op.h"

namespace vwin::gdi {
namespace {

// On and off run lengths of the styled pens, in pixels.
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// Styles with no runs, such as solid and PS_INSIDEFRAME, return an empty span, and pattern_on
// treats that as always on.
std::span<const int> runs_of(UINT style) {
  switch (style) {
    case PS_DASH:
      return kDash;
    case PS_DOT:
      return kDot;
    case PS_DASHDOT:
      return kDashDot;
    case PS_DASHDOTDOT:
      return kDashDotDot;
    default:
      return {};
  }
}

}  // namespace

PenPainter::PenPainter(DeviceContext& dc)
    : dc_(dc),
      surface_(dc.surface()),
      style_(dc.pen()->style()),
      width_(dc.pen()->width()),
      color_(surface_.value_of(dc.pen()->log().lopnColor)),
      background_(surface_.value_of(dc.attributes.bk_color)),
      opaque_gaps_(dc.attributes.bk_mode == OPAQUE) {}

void PenPainter::pixel(int x, int y, std::uint32_t value) {
  if (!dc_.visible(x, y)) return;
  // The result is masked to the surface's value bits because the truth table also sets bits taken
  // from complemented inputs. For example, R2_NOT yields ~d with its high bits set.
  surface_.set_pixel(x, y, apply_rop2(dc_.attributes.rop2, value, surface_.pixel(x, y)) & surface_.value_mask());
}

void PenPainter::dab(int x, int y) {
  if (width_ <= 1) {
    pixel(x, y, color_);
    return;
  }
  // lo..hi spans width_ pixels around the point: width 4 gives -1..2 and width 3 gives -1..1. For
  // even widths the distance test below shifts the centre by half a pixel, so the disc stays
  // symmetric.
  const int lo = -(width_ - 1) / 2, hi = width_ / 2;
  const double r = width_ / 2.0;
  for (int dy = lo; dy <= hi; ++dy) {
    for (int dx = lo; dx <= hi; ++dx) {
      const double cx = dx - (width_ % 2 == 0 ? 0.5 : 0.0), cy = dy - (width_ % 2 == 0 ? 0.5 : 0.0);
      if (cx * cx + cy * cy <= r * r) pixel(x + dx, y + dy, color_);
    }
  }
}

bool PenPainter::pattern_on() {
  const auto runs = runs_of(style_);
  if (runs.empty()) return true;
  int period = 0;
  for (int run : runs) period += run;
  // Example with PS_DASHDOT (period 24): step 40 gives position 16. That is past the runs of 9 and
  // 6 and falls in the run of 3 at index 2, an even index, so the pen is on.
  int position = static_cast<int>(pattern_step_++ % static_cast<std::size_t>(period));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (position < runs[i]) return i % 2 == 0;
    position -= runs[i];
  }
  return true;
}

void PenPainter::line(POINT from, POINT to) {
  if (!draws()) return;
  const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  int x = from.x, y = from.y;
  // The loop stops before plotting (to.x, to.y), so the end point is left out. Segments that join
  // therefore do not plot the shared point twice, which would cancel it under an XOR mix.
  while (x != to.x || y != to.y) {
    if (pattern_on()) {
      dab(x, y);
    } else if (opaque_gaps_) {
      pixel(x, y, background_);
    }
    const int e2 = 2 * error;
    if (e2 >= dy) error += dy, x += sx;
    if (e2 <= dx) error += dx, y += sy;
  }
  // Only wide pens get a dab at the excluded end point, so their ends are rounded like their
  // start.
  if (width_ > 1) dab(to.x, to.y);
}

}  // namespace vwin::gdi
