// A memory device context drawing into a 24-bit bottom-up DIB section: the form of every bitmap the
// Water Mark page keeps (the loaded image, the rendered text) and of the file it writes.
#pragma once

#include <cstddef>
#include <memory>

#include "windef.h"
#include "wingdi.h"

class DibCanvas {
 public:
  // nullptr when the size is not positive or the bitmap cannot be made.
  static std::unique_ptr<DibCanvas> Create(int width, int height);
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  HDC Dc() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Bytes per row: three per pixel, padded to a multiple of four.
  int Stride() const { return (width_ * 3 + 3) / 4 * 4; }
  std::size_t SizeBytes() const { return static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height_); }
  // The rows, bottom row first, as a bitmap file stores them.
  BYTE* Bits() const { return bits_; }
  // The 24-bit bottom-up BITMAPINFOHEADER describing Bits().
  BITMAPINFOHEADER Header() const;

 private:
  DibCanvas(int width, int height) : width_(width), height_(height) {}

  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  BYTE* bits_ = nullptr;
};
