// An 8-bit gray picture, top row first: 255 is white paper, 0 a full dot.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vwin::printer {

struct GrayBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  GrayBitmap() = default;
  GrayBitmap(int w, int h, std::uint8_t value = 255)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), value) {}

  std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
  const std::uint8_t* row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
  // Grows (white) to at least `rows` rows.
  void ensure_height(int rows) {
    if (rows <= height) return;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 255);
    height = rows;
  }
  void crop(int rows) {
    height = std::min(height, rows);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  }
  // Darkens a pixel to `value` (dots only add ink); outside the picture nothing happens.
  void ink(int x, int y, std::uint8_t value = 0) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t& p = row(y)[x];
    p = std::min(p, value);
  }
};

}  // namespace vwin::printer
