// Block transfers onto a device context: a source rectangle stretched (or not) onto a destination
// rectangle, combined with the brush pattern and the destination through a raster operation.
#pragma once

#include "gdi/device_context.h"
#include "gdi/surface.h"

namespace vwin::gdi {

struct BlitArea {
  int x, y, width, height;  // device coordinates; a negative size extends left or up from x, y
};

struct BlitSource {
  const Surface* surface = nullptr;
  BlitArea area{};
  // Colour pixels of the source's background colour become white on a monochrome destination.
  COLORREF background = RGB(255, 255, 255);
};

// Shrinking keeps one pixel of each group (COLORONCOLOR), ANDs the group (BLACKONWHITE), ORs it
// (WHITEONBLACK) or averages its colours (HALFTONE); enlarging repeats pixels in every mode. Rows and
// columns map by integer division: destination pixel i starts at source pixel i * source size / size.
// Opposite signs of the two widths (or heights) mirror the image. Only pixels inside the destination's
// clip rectangle and the source surface change.
void stretch_blit(DeviceContext& dc, const BlitArea& target, const BlitSource* source, DWORD rop, int stretch_mode);

// Fills a device rectangle (empty when right <= left or bottom <= top) with a brush through a raster
// operation that takes no source.
void pattern_blit(DeviceContext& dc, const RECT& device_rect, const Brush& brush, DWORD rop);

}  // namespace vwin::gdi
