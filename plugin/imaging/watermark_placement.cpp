#include "watermark_placement.h"

#include <algorithm>

namespace {

// Sides up to 2^20 pixels keep every product below in 64 bits.
constexpr LONG kMaxSide = 1 << 20;

bool IsDrawable(SIZE size) {
  return size.cx > 0 && size.cy > 0 && size.cx <= kMaxSide && size.cy <= kMaxSide;
}

// The bitmap fitted to the size.
struct Fit {
  long long areaWidth, areaHeight, width, height;  // W, H, w, h
  long long scale;                                 // s
  long long sourceRows;                            // hs: the bitmap rows shown
  long long cellWidth, cellHeight;                 // dw, dh
};

Fit FitBitmap(SIZE area, SIZE bitmap, int scale) {
  Fit fit{area.cx, area.cy, bitmap.cx, bitmap.cy, scale, 0, 0, 0};
  fit.sourceRows =
      scale == 0 ? fit.height : std::min(fit.height, fit.width * fit.areaHeight * 100 / (fit.areaWidth * scale));
  fit.cellWidth = fit.areaWidth * scale / 100;
  fit.cellHeight = std::min(fit.areaHeight, fit.areaWidth * scale * fit.sourceRows / (fit.width * 100));
  return fit;
}

int AsInt(long long value) {
  return static_cast<int>(value);
}

void AddCell(std::vector<WatermarkCell>& cells, PixelRect target, PixelRect source) {
  if (target.width > 0 && target.height > 0 && source.width > 0 && source.height > 0)
    cells.push_back(WatermarkCell{target, source});
}

// Offset of a part of `part` units at the start, middle or end (0, 1, 2) of `whole` units.
long long Align(int where, long long whole, long long part) {
  return where == 0 ? 0 : where == 1 ? (whole - part) / 2 : whole - part;
}

std::vector<WatermarkCell> PlaceOnGrid(const Fit& fit, int position) {
  const int column = position % 3, row = position / 3;
  std::vector<WatermarkCell> cells;
  AddCell(cells,
          PixelRect{AsInt(Align(column, fit.areaWidth, fit.cellWidth)),
                    AsInt(Align(row, fit.areaHeight, fit.cellHeight)), AsInt(fit.cellWidth), AsInt(fit.cellHeight)},
          PixelRect{0, AsInt(Align(row, fit.height, fit.sourceRows)), AsInt(fit.width), AsInt(fit.sourceRows)});
  return cells;
}

// One column of tiles: whole cells from the top, then one cell cut to the height that is left.
void AddTileColumn(std::vector<WatermarkCell>& cells, const Fit& fit, long long x, long long width,
                   long long sourceWidth) {
  const long long whole = fit.areaHeight / fit.cellHeight;
  for (long long i = 0; i < whole; ++i)
    AddCell(cells, PixelRect{AsInt(x), AsInt(i * fit.cellHeight), AsInt(width), AsInt(fit.cellHeight)},
            PixelRect{0, 0, AsInt(sourceWidth), AsInt(fit.sourceRows)});
  const long long rest = fit.areaHeight - whole * fit.cellHeight;
  AddCell(cells, PixelRect{AsInt(x), AsInt(whole * fit.cellHeight), AsInt(width), AsInt(rest)},
          PixelRect{0, 0, AsInt(sourceWidth), AsInt(fit.sourceRows * rest / fit.cellHeight)});
}

std::vector<WatermarkCell> Tile(const Fit& fit) {
  std::vector<WatermarkCell> cells;
  if (fit.cellWidth == 0 || fit.cellHeight == 0) return cells;
  const long long columns = 100 / fit.scale;
  for (long long column = 0; column < columns; ++column)
    AddTileColumn(cells, fit, column * fit.areaWidth * fit.scale / 100, fit.cellWidth, fit.width);
  const long long stripX = (columns - 1) * fit.areaWidth * fit.scale / 100 + fit.cellWidth;
  const long long stripWidth = std::min(fit.areaWidth - columns * fit.cellWidth, fit.areaWidth - stripX);
  // Rounding can make the strip a little wider than a column; it never shows more than the bitmap.
  const long long stripSourceWidth = std::min(fit.width, fit.width * stripWidth / fit.cellWidth);
  if (stripWidth > 0) AddTileColumn(cells, fit, stripX, stripWidth, stripSourceWidth);
  return cells;
}

}  // namespace

int WatermarkScale(int position, int size) {
  const int scale = std::clamp(size, 0, 100);
  return position == kWatermarkTiled ? std::max(scale, kWatermarkTiledMinimumSize) : scale;
}

std::vector<WatermarkCell> PlaceWatermark(SIZE area, SIZE bitmap, int position, int size) {
  if (!IsDrawable(area) || !IsDrawable(bitmap)) return {};
  if (position < 0 || position >= kWatermarkPositionCount) return {};
  const Fit fit = FitBitmap(area, bitmap, WatermarkScale(position, size));
  return position == kWatermarkTiled ? Tile(fit) : PlaceOnGrid(fit, position);
}
