// A surface: the pixels that a device context draws on. A bitmap owns one; a window's surface belongs to the
// window system, which draws on it through a device context made with create_surface_dc (surface_dc.h).
// Pixel values are in the surface's own format (palette indices, 5-5-5 words, 0xRRGGBB for 24 and 32 bits);
// raster operations combine those values, as the platform does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "windef.h"
#include "wingdi.h"

namespace vwin::gdi {

// Row order of the memory: device bitmaps and windows keep the top row first; a DIB whose height is
// positive keeps the bottom row first.
enum class RowOrder { top_down, bottom_up };

struct SurfaceFormat {
  int width = 0;
  int height = 0;
  int bits = 32;  // 1, 4, 8, 16 (5-5-5), 24 or 32
  RowOrder order = RowOrder::top_down;
  int row_alignment = 4;         // bytes: 4 for DIBs and windows, 2 for device bitmaps
  std::vector<RGBQUAD> palette;  // bits <= 8; missing entries read as black
  // A monochrome device bitmap: blits to and from colour surfaces use the device contexts' text and
  // background colours instead of a palette.
  bool monochrome = false;
};

class Surface {
 public:
  // A surface with its own zeroed memory; nullptr when the size or depth is not supported.
  static std::shared_ptr<Surface> create(SurfaceFormat format);
  // A surface over memory that the caller keeps alive for the surface's lifetime.
  static std::shared_ptr<Surface> wrap(SurfaceFormat format, BYTE* bits);
  static bool valid_bits(int bits);
  static std::size_t stride_for(int width, int bits, int alignment);

  const SurfaceFormat& format() const { return format_; }
  int width() const { return format_.width; }
  int height() const { return format_.height; }
  int bits() const { return format_.bits; }
  bool monochrome() const { return format_.monochrome; }
  bool has_palette() const { return format_.bits <= 8; }
  std::size_t stride() const { return stride_; }
  std::size_t size_bytes() const { return stride_ * static_cast<std::size_t>(format_.height); }
  BYTE* data() { return data_; }
  const BYTE* data() const { return data_; }
  // Row y counted from the top, whatever the order in memory.
  BYTE* row(int y);
  const BYTE* row(int y) const;

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < format_.width && y < format_.height; }
  std::uint32_t pixel(int x, int y) const;
  void set_pixel(int x, int y, std::uint32_t value);
  std::uint32_t value_mask() const;

  // Nearest pixel value for a colour, and the colour of a value.
  std::uint32_t value_of(COLORREF color) const;
  COLORREF color_of(std::uint32_t value) const;
  bool same_pixel_format(const Surface& other) const;

 private:
  Surface(SurfaceFormat format, std::size_t stride) : format_(std::move(format)), stride_(stride) {}
  SurfaceFormat format_;
  std::size_t stride_;
  std::unique_ptr<BYTE[]> storage_;
  BYTE* data_ = nullptr;
};

// The black-and-white palette of monochrome bitmaps.
std::vector<RGBQUAD> monochrome_palette();
inline RGBQUAD quad_of(COLORREF color) {
  return RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0};
}
inline COLORREF color_of(const RGBQUAD& quad) {
  return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
}
// Strips the palette-index and palette-relative flags of a COLORREF.
inline COLORREF plain_color(COLORREF color) {
  return color & 0x00FFFFFF;
}

}  // namespace vwin::gdi
