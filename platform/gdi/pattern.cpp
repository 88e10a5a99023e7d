/*
 * Turns a brush, plus the device context's background mode, background colour and brush origin,
 * into a value for each pixel. The constructor captures all of these up front and converts colours
 * to surface pixel values, so at() only tests flags and hatch bits.
 */
#include "gdi/pattern.h"

namespace vwin::gdi {
namespace {

// x and y are cell coordinates from 0 to 7. Any hatch style not matched above falls to the default
// and sets both diagonals. Example: (3, 4) has x + y == 7, so it is set for HS_BDIAGONAL and for
// the default.
bool hatch_bit(int hatch, int x, int y) {
  const bool horizontal = y == 7, vertical = x == 7, forward = x == y, backward = x + y == 7;
  switch (hatch) {
    case HS_HORIZONTAL:
      return horizontal;
    case HS_VERTICAL:
      return vertical;
    case HS_FDIAGONAL:
      return forward;
    case HS_BDIAGONAL:
      return backward;
    case HS_CROSS:
      return horizontal || vertical;
    default:
      return forward || backward;
  }
}

}  // namespace

Pattern::Pattern(const DeviceContext& dc, const Brush& brush) {
  const Surface& surface = dc.surface();
  const LOGBRUSH& log = brush.log();
  null_ = log.lbStyle == BS_NULL;
  hatched_ = log.lbStyle == BS_HATCHED;
  hatch_ = static_cast<int>(log.lbHatch);
  opaque_background_ = dc.attributes.bk_mode == OPAQUE;
  origin_ = dc.attributes.brush_origin;
  foreground_ = surface.value_of(log.lbColor);
  background_ = surface.value_of(dc.attributes.bk_color);
}

std::optional<std::uint32_t> Pattern::at(int x, int y) const {
  if (null_) return std::nullopt;
  if (!hatched_) return foreground_;
  // Masking with 7 keeps the cell index in 0..7 even for negative offsets: x 2 with origin 5 gives
  // -3 & 7 = 5.
  if (hatch_bit(hatch_, (x - origin_.x) & 7, (y - origin_.y) & 7)) return foreground_;
  if (opaque_background_) return background_;
  return std::nullopt;
}

}  // namespace vwin::gdi
