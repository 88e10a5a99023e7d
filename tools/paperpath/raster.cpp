/*
 * A row-major pixel buffer that draws with clipping. set drops any pixel outside the picture, and
 * fill and fill_triangle reach pixels only through set or within clamped bounds. fill_triangle
 * checks each pixel of the triangle's bounding box against the signs of the three edges. bmp_file
 * writes both headers and then the rows bottom-up in blue-green-red byte order.
 */
#include "raster.h"

#include <algorithm>

namespace vwin::paperpath {
namespace {

// The low byte is written first, since BMP fields are little-endian.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// Twice the signed area of (a, b, p): positive on one side of a -> b, negative on the other.
long long side(Point a, Point b, long long px, long long py) {
  // long long keeps these products apart from int pixel arithmetic.
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

}  // namespace

Raster::Raster(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), background) {}

void Raster::set(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
}

void Raster::fill(int x0, int y0, int x1, int y1, Rgb colour) {
  // The bounds are clamped to the picture, and a rectangle with x1 <= x0 or y1 <= y0 draws
  // nothing.
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) set(x, y, colour);
}

void Raster::fill_triangle(Point a, Point b, Point c, Rgb colour) {
  const int left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
  const int top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const long long ab = side(a, b, x, y), bc = side(b, c, x, y), ca = side(c, a, x, y);
      // Accepting all three signs non-negative or all non-positive fills triangles of either
      // winding. A zero sign puts the pixel on an edge, and that pixel is filled too.
      if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) set(x, y, colour);
    }
  }
}

std::vector<std::uint8_t> Raster::bmp_file() const {
  // Each row is padded to four bytes: a width of 184 gives 552 bytes, which needs no padding,
  // while a width of 5 gives 15 bytes, padded to 16.
  const std::uint32_t stride = static_cast<std::uint32_t>((width_ * 3 + 3) / 4 * 4);
  const std::uint32_t pixel_bytes = stride * static_cast<std::uint32_t>(height_);
  std::vector<std::uint8_t> out{'B', 'M'};
  // 54 bytes of headers (14 + 40) come before the pixels. For 184 by 61, that is 54 + 552 × 61 =
  // 33726 bytes.
  put32(out, 54 + pixel_bytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width_));
  // A positive height marks a bottom-up file, which is why the rows below start from the last one.
  put32(out, static_cast<std::uint32_t>(height_));
  put16(out, 1);
  put16(out, 24);
  // These are compression (0, uncompressed RGB), image size, the two resolutions, colours used and
  // important colours, all left at zero.
  for (int field = 0; field < 6; ++field) put32(out, 0);
  for (int y = height_ - 1; y >= 0; --y) {
    const std::size_t row_start = out.size();
    for (int x = 0; x < width_; ++x) {
      const Rgb p = at(x, y);
      out.insert(out.end(), {p.blue, p.green, p.red});
    }
    // This pads the row to the stride with zero bytes.
    out.resize(row_start + stride, 0);
  }
  return out;
}

}  // namespace vwin::paperpath
