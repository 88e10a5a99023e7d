// Where the watermark goes in the Water Mark page's preview: which part of the bitmap is stretched onto
// which part of the preview area, for the nine positions of the 3 x 3 grid and for tiling.
#pragma once

#include <vector>

#include "windef.h"

// Print positions: 0..8 are the grid read row by row (Left-Top ... Right-Bottom); 9 tiles the area.
inline constexpr int kWatermarkPositionCount = 10;
inline constexpr int kWatermarkTiled = 9;
// The smallest size, in percent, a tiled watermark takes.
inline constexpr int kWatermarkTiledMinimumSize = 20;

// A rectangle of pixels: left, top, width, height.
struct PixelRect {
  int x, y, width, height;
  bool operator==(const PixelRect&) const = default;
};

// One stretch: `source` of the bitmap (rows counted from its top) onto `target` of the area.
struct WatermarkCell {
  PixelRect target;
  PixelRect source;
  bool operator==(const WatermarkCell&) const = default;
};

// The size in percent the placement uses: `size` kept within 0..100, raised to 20 for Tiled.
int WatermarkScale(int position, int size);

// The cells showing a bitmap of `bitmap` pixels in an area of `area` pixels, at `position` (0..9) and
// `size` percent of the area's width, keeping the bitmap's proportions:
// - positions 0..8: one cell of W * s / 100 pixels wide at the left, centre or right and the top, middle or
//   bottom; when the bitmap is relatively taller than the area, only as many of its rows as fit are shown,
//   taken from its top, middle or bottom like the cell;
// - Tiled: 100 / s columns of cells, each column filled from the top with whole cells and one cell cut to
//   the remaining height (showing the same share of the bitmap's rows), and a strip right of the last column
//   showing the same cells cut to the strip's width (showing the same share of the bitmap's columns).
// Empty when the area or the bitmap is empty or above 2^20 pixels a side, the position is not 0..9 or the
// size leaves nothing to show; cells that would show no pixel are left out.
std::vector<WatermarkCell> PlaceWatermark(SIZE area, SIZE bitmap, int position, int size);
