/*
 * Implements Surface: pixel memory with a fixed row stride, packing of pixel values for each
 * depth, and conversion between COLORREF and those values. create allocates zeroed storage that
 * the surface owns, while wrap points at caller memory. Both check the size and depth, give
 * monochrome formats the fixed black/white palette, and limit stride × height to 1 GiB. row maps a
 * y counted from the top to memory order; pixel and set_pixel build on it and do not test bounds,
 * so callers check contains first. value_of packs 16, 24 and 32 bits exactly and picks the nearest
 * palette entry otherwise, and color_of turns a value back into a colour.
 */
#include "gdi/surface.h"

#include <limits>

namespace vwin::gdi {
namespace {

// Upper limit for stride × height: 2^30 bytes.
constexpr std::size_t kMaxSurfaceBytes = std::size_t{1} << 30;

std::uint32_t expand5(std::uint32_t v) {
  // Widens a 5-bit channel to 8 bits by repeating its top bits in the low ones: 31 gives 248 | 7 =
  // 255, 16 gives 128 | 4 = 132, and 0 stays 0.
  return (v << 3) | (v >> 2);
}

int distance(const RGBQUAD& q, COLORREF c) {
  // Squared RGB distance: an exact match gives 0, and the largest possible value, 3 × 255² =
  // 195075, fits easily in an int.
  const int dr = q.rgbRed - GetRValue(c), dg = q.rgbGreen - GetGValue(c), db = q.rgbBlue - GetBValue(c);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

std::vector<RGBQUAD> monochrome_palette() {
  return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
}

bool Surface::valid_bits(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::size_t Surface::stride_for(int width, int bits, int alignment) {
  const std::size_t row_bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bits);
  const std::size_t unit = static_cast<std::size_t>(alignment) * 8;
  // Rounds a row up to a whole number of alignment units. For example, width 3 at 24 bits with
  // alignment 4 is 72 bits, (72 + 31) / 32 = 3 units, so 12 bytes; width 9 at 1 bit with alignment
  // 2 gives 2 bytes.
  return (row_bits + unit - 1) / unit * static_cast<std::size_t>(alignment);
}

std::shared_ptr<Surface> Surface::create(SurfaceFormat format) {
  if (format.width <= 0 || format.height <= 0 || !valid_bits(format.bits)) return nullptr;
  // A monochrome surface always gets the black/white palette, whatever palette the caller passed.
  if (format.monochrome) format.palette = monochrome_palette();
  const std::size_t stride = stride_for(format.width, format.bits, format.row_alignment);
  // Tests stride × height against the cap by dividing instead, so the check itself cannot
  // overflow.
  if (stride > kMaxSurfaceBytes / static_cast<std::size_t>(format.height)) return nullptr;
  std::shared_ptr<Surface> surface(new Surface(std::move(format), stride));
  // make_unique<BYTE[]> value-initialises the array, so a new surface starts all zero (palette
  // index 0, or black).
  surface->storage_ = std::make_unique<BYTE[]>(surface->size_bytes());
  surface->data_ = surface->storage_.get();
  return surface;
}

std::shared_ptr<Surface> Surface::wrap(SurfaceFormat format, BYTE* bits) {
  if (format.width <= 0 || format.height <= 0 || !valid_bits(format.bits) || bits == nullptr) return nullptr;
  if (format.monochrome) format.palette = monochrome_palette();
  const std::size_t stride = stride_for(format.width, format.bits, format.row_alignment);
  if (stride > kMaxSurfaceBytes / static_cast<std::size_t>(format.height)) return nullptr;
  std::shared_ptr<Surface> surface(new Surface(std::move(format), stride));
  // storage_ stays empty, so the surface neither owns nor frees these bytes.
  surface->data_ = bits;
  return surface;
}

BYTE* Surface::row(int y) {
  // Bottom-up memory holds row 0 last: with height 3, y = 0 maps to memory row 2.
  const int index = format_.order == RowOrder::top_down ? y : format_.height - 1 - y;
  return data_ + static_cast<std::size_t>(index) * stride_;
}

const BYTE* Surface::row(int y) const {
  // Casts away const only to reuse the index computation; nothing is written through the pointer.
  return const_cast<Surface*>(this)->row(y);
}

std::uint32_t Surface::pixel(int x, int y) const {
  const BYTE* r = row(y);
  switch (format_.bits) {
    case 1:
      // Bits are packed most significant first: x = 9 reads byte 1, bit 7 - 1 = 6.
      return (r[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      // An even x sits in the high nibble and an odd x in the low one.
      return (r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8:
      return r[x];
    case 16:
      // A little-endian 5-5-5 word; the top bit is dropped.
      return static_cast<std::uint32_t>(r[2 * x] | (r[2 * x + 1] << 8)) & 0x7FFF;
    case 24:
      return r[3 * x] | (r[3 * x + 1] << 8) | (r[3 * x + 2] << 16);
    default:
      // Only 32 bits reach here after valid_bits; the fourth byte is ignored, which gives the same
      // 0xRRGGBB as 24 bits.
      return r[4 * x] | (r[4 * x + 1] << 8) | (r[4 * x + 2] << 16);
  }
}

void Surface::set_pixel(int x, int y, std::uint32_t value) {
  BYTE* r = row(y);
  switch (format_.bits) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
      r[x >> 3] = (value & 1) ? (r[x >> 3] | bit) : (r[x >> 3] & ~bit);
      break;
    }
    case 4: {
      const int shift = (x & 1) ? 0 : 4;
      r[x >> 1] = static_cast<BYTE>((r[x >> 1] & ~(0xF << shift)) | ((value & 0xF) << shift));
      break;
    }
    case 8:
      r[x] = static_cast<BYTE>(value);
      break;
    case 16:
      r[2 * x] = static_cast<BYTE>(value);
      // The unused top bit of a 5-5-5 word is always written as 0.
      r[2 * x + 1] = static_cast<BYTE>((value >> 8) & 0x7F);
      break;
    case 24:
      r[3 * x] = static_cast<BYTE>(value);
      r[3 * x + 1] = static_cast<BYTE>(value >> 8);
      r[3 * x + 2] = static_cast<BYTE>(value >> 16);
      break;
    default:
      r[4 * x] = static_cast<BYTE>(value);
      r[4 * x + 1] = static_cast<BYTE>(value >> 8);
      r[4 * x + 2] = static_cast<BYTE>(value >> 16);
      // The fourth byte is cleared on every write.
      r[4 * x + 3] = 0;
      break;
  }
}

std::uint32_t Surface::value_mask() const {
  switch (format_.bits) {
    case 1:
      return 1;
    case 4:
      return 0xF;
    case 8:
      return 0xFF;
    case 16:
      return 0x7FFF;
    default:
      return 0xFFFFFF;
  }
}

std::uint32_t Surface::value_of(COLORREF color) const {
  color = plain_color(color);
  switch (format_.bits) {
    case 16:
      // Keeps the top 5 bits of each channel: RGB(200, 100, 50) gives 25, 12 and 6, so (25 << 10)
      // | (12 << 5) | 6 = 25990.
      return ((GetRValue(color) >> 3) << 10) | ((GetGValue(color) >> 3) << 5) | (GetBValue(color) >> 3);
    case 24:
    case 32:
      return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    default:
      break;
  }
  const auto& palette = format_.palette;
  // Searches only the entries the depth can address, and no more than the palette holds; with an
  // empty palette the result stays index 0.
  const std::size_t entries = std::min<std::size_t>(palette.size(), std::size_t{1} << format_.bits);
  std::uint32_t best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < entries; ++i) {
    const int d = distance(palette[i], color);
    // The strict comparison keeps the first of several equally near entries.
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<std::uint32_t>(i);
    }
  }
  return best;
}

COLORREF Surface::color_of(std::uint32_t value) const {
  switch (format_.bits) {
    case 16:
      return RGB(expand5((value >> 10) & 31), expand5((value >> 5) & 31), expand5(value & 31));
    case 24:
    case 32:
      return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    default:
      break;
  }
  // An index past the end of the palette reads as black.
  return value < format_.palette.size() ? gdi::color_of(format_.palette[value]) : RGB(0, 0, 0);
}

bool Surface::same_pixel_format(const Surface& other) const {
  if (format_.bits != other.format_.bits || format_.monochrome != other.format_.monochrome) return false;
  // Depths without a palette, and monochrome surfaces, whose palette is always the fixed pair,
  // match on depth alone.
  if (!has_palette() || format_.monochrome) return true;
  const auto& a = format_.palette;
  const auto& b = other.format_.palette;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Compares colours only, so a difference in the RGBQUAD reserved byte does not count.
    if (gdi::color_of(a[i]) != gdi::color_of(b[i])) return false;
  }
  return true;
}

}  // namespace vwin::gdi
