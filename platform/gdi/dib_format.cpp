/*
 * Validates a BITMAPINFO into a SurfaceFormat, counts its colour-table entries and builds the
 * palettes used for read-out. `dib_format` accepts only RGB-coloured, uncompressed, single-plane
 * headers within size bounds. It takes the row order from the sign of the height and copies the
 * colour table that follows the header. `default_palette` yields 2, 16 or 256 entries depending on
 * the depth.
 */
#include "gdi/dib_format.h"

#include <cstdlib>

namespace vwin::gdi {
namespace {

// Upper bound for the width and for the absolute height.
constexpr LONG kMaxDimension = 0x10000;

const RGBQUAD kVgaColors[16] = {{0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
                                {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
                                {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
                                {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};

}  // namespace

std::size_t dib_palette_entries(const BITMAPINFOHEADER& header) {
  // Depths above 8 have no table. A biClrUsed of 0 or one beyond 2^bits means the full table, so 4
  // bits with biClrUsed 20 gives 16.
  if (header.biBitCount > 8) return 0;
  const std::size_t full = std::size_t{1} << header.biBitCount;
  return header.biClrUsed == 0 || header.biClrUsed > full ? full : header.biClrUsed;
}

std::optional<SurfaceFormat> dib_format(const BITMAPINFO* info, UINT usage) {
  if (!info || usage != DIB_RGB_COLORS) return std::nullopt;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB) return std::nullopt;
  if (!Surface::valid_bits(h.biBitCount)) return std::nullopt;
  // Width must be positive; height may have either sign but not be zero.
  if (h.biWidth <= 0 || h.biWidth > kMaxDimension || h.biHeight == 0 || std::labs(h.biHeight) > kMaxDimension) {
    return std::nullopt;
  }
  SurfaceFormat format;
  format.width = h.biWidth;
  format.height = static_cast<int>(std::labs(h.biHeight));
  format.bits = h.biBitCount;
  format.order = h.biHeight < 0 ? RowOrder::top_down : RowOrder::bottom_up;
  format.row_alignment = 4;
  const auto* colors = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + h.biSize);
  // Entries are read straight from the caller's memory, which must hold that many after the
  // header.
  format.palette.assign(colors, colors + dib_palette_entries(h));
  return format;
}

std::vector<RGBQUAD> default_palette(int bits) {
  // Any depth other than 1 or 4 gets the 256-entry palette.
  if (bits == 1) return monochrome_palette();
  std::vector<RGBQUAD> palette(kVgaColors, kVgaColors + 16);
  if (bits == 4) return palette;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        // Steps of 51 span 0 to 255 in six levels; RGBQUAD stores blue, green, red.
        palette.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
      }
    }
  }
  // The first 16 entries plus 216 from the cube make 232, so 24 greys remain. Entry 232 gets level
  // 0 and entry 255 gets 23 * 255 / 23 = 255.
  while (palette.size() < 256) {
    const auto level = static_cast<BYTE>((palette.size() - 232) * 255 / 23);
    palette.push_back(RGBQUAD{level, level, level, 0});
  }
  return palette;
}

}  // namespace vwin::gdi
