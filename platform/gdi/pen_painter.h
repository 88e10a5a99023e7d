// Draws with the device context's pen: lines (Bresenham, the last point left out as the platform does),
// the dash patterns of styled pens with the gaps in the background colour when the mode is opaque, and
// wide solid pens as round dabs along the line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/device_context.h"

namespace vwin::gdi {

class PenPainter {
 public:
  explicit PenPainter(DeviceContext& dc);
  bool draws() const { return style_ != PS_NULL; }
  int width() const { return width_; }
  // Device coordinates.
  void line(POINT from, POINT to);
  // One pen-sized dab (a pixel for thin pens).
  void dab(int x, int y);
  void pixel(int x, int y, std::uint32_t value);

 private:
  bool pattern_on();

  DeviceContext& dc_;
  Surface& surface_;
  UINT style_;
  int width_;
  std::uint32_t color_;
  std::uint32_t background_;
  bool opaque_gaps_;
  std::size_t pattern_step_ = 0;
};

}  // namespace vwin::gdi
