// A small 24-bit picture for drawing the paper path pictures: filled rectangles and triangles, single
// pixels, and its encoding as a bottom-up 24-bit BMP file.
#pragma once

#include <cstdint>
#include <vector>

namespace vwin::paperpath {

struct Rgb {
  std::uint8_t red, green, blue;
};

struct Point {
  int x, y;
};

class Raster {
 public:
  Raster(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

  // Pixels outside the picture are ignored by every drawing call.
  void set(int x, int y, Rgb colour);
  // The pixels x0 <= x < x1, y0 <= y < y1.
  void fill(int x0, int y0, int x1, int y1, Rgb colour);
  // The pixels whose centres lie inside the triangle or on its edges.
  void fill_triangle(Point a, Point b, Point c, Rgb colour);

  // The whole file: 14-byte file header, 40-byte information header, rows bottom first, each padded to a
  // multiple of four bytes.
  std::vector<std::uint8_t> bmp_file() const;

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

}  // namespace vwin::paperpath
