// Icons from a module's resources: the group directory (RT_GROUP_ICON) lists the images (RT_ICON) by
// size; an image is a DIB of double height (colours, then the AND mask), 32-bit images with alpha.
#include <cstdlib>
#include <cstring>

#include "errhandlingapi.h"
#include "user/icons.h"
#include "winerror.h"
#include "wingdi.h"

namespace vwin::user {
namespace {

// Reads a T at offset from possibly truncated resource data. An out-of-range read yields a
// zero-initialised T instead of failing, so callers check sizes wherever a short buffer must count
// as an error.
template <typename T>
T read(std::span<const BYTE> data, std::size_t offset) {
  T value{};
  if (offset + sizeof(T) <= data.size()) std::memcpy(&value, data.data() + offset, sizeof(T));
  return value;
}

// DIB rows are padded to 4 bytes: the bits per row are rounded up to a multiple of 32 and then
// given in bytes. Width 5 at 4 bits is 20 bits, which rounds to 32, giving 4 bytes.
std::size_t stride(int width, int bits) {
  return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

// Palette entries are RGBQUADs stored as blue, green, red and reserved; colours taken from them
// are always opaque.
std::uint32_t palette_color(std::span<const BYTE> data, std::size_t palette, std::size_t index) {
  const auto quad = read<RGBQUAD>(data, palette + index * 4);
  return 0xFF000000u | (std::uint32_t{quad.rgbRed} << 16) | (std::uint32_t{quad.rgbGreen} << 8) | quad.rgbBlue;
}

// row is the byte offset at which the row starts. 32-bit pixels keep their stored alpha, while
// 24-bit ones become opaque.
std::uint32_t pixel_at(std::span<const BYTE> data, const BITMAPINFOHEADER& header, std::size_t palette, std::size_t row,
                       int x) {
  const int bits = header.biBitCount;
  if (bits == 32) {
    const std::size_t at = row + static_cast<std::size_t>(x) * 4;
    return (std::uint32_t{read<BYTE>(data, at + 3)} << 24) | (std::uint32_t{read<BYTE>(data, at + 2)} << 16) |
           (std::uint32_t{read<BYTE>(data, at + 1)} << 8) | read<BYTE>(data, at);
  }
  if (bits == 24) {
    const std::size_t at = row + static_cast<std::size_t>(x) * 3;
    return 0xFF000000u | (std::uint32_t{read<BYTE>(data, at + 2)} << 16) |
           (std::uint32_t{read<BYTE>(data, at + 1)} << 8) | read<BYTE>(data, at);
  }
  // Palette formats pack pixels from the most significant bits first. At 4 bits, x 3 reads byte 1
  // with shift 8 - 4*(1+1) = 0, the low nibble, and x 2 gives shift 4, the high nibble.
  const int per_byte = 8 / bits;
  const BYTE byte = read<BYTE>(data, row + static_cast<std::size_t>(x / per_byte));
  const int shift = 8 - bits * (x % per_byte + 1);
  return palette_color(data, palette, static_cast<std::size_t>((byte >> shift) & ((1 << bits) - 1)));
}

struct DirectoryEntry {
  int width;
  int id;
};

// The group's images: 6-byte header, then 14-byte entries (width, height, colours, reserved, planes,
// bit count, bytes, id).
std::vector<DirectoryEntry> directory(std::span<const BYTE> group) {
  std::vector<DirectoryEntry> entries;
  // The image count is the WORD at offset 4. An entry running past the end of the data ends the
  // walk, so zeros are never read as entries.
  const WORD count = read<WORD>(group, 4);
  for (WORD i = 0; i < count; ++i) {
    const std::size_t at = 6 + i * 14u;
    if (at + 14 > group.size()) break;
    // A width byte of 0 stands for 256 pixels.
    const int width = read<BYTE>(group, at) ? read<BYTE>(group, at) : 256;
    // The WORD at offset 12 of an entry is the numeric id of its image resource.
    entries.push_back({width, read<WORD>(group, at + 12)});
  }
  return entries;
}

}  // namespace

bool decode_icon_image(std::span<const BYTE> data, RgbaImage& image) {
  const auto header = read<BITMAPINFOHEADER>(data, 0);
  const int bits = header.biBitCount;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight <= 0 ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
    return false;
  // The header height covers the colour image and the AND mask stacked together, so the icon has
  // half of it; biHeight 64 gives 32 rows.
  const int width = header.biWidth, height = header.biHeight / 2;
  // Palette formats use biClrUsed colours, or 2^bits when that is 0; 4 bits with 0 gives 16
  // entries of 4 bytes each.
  const std::size_t colors = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << bits)) : 0;
  const std::size_t palette = header.biSize;
  const std::size_t pixels = palette + colors * 4;
  const std::size_t mask = pixels + stride(width, bits) * static_cast<std::size_t>(height);
  // The colour pixels must fit completely, but the mask is optional: without room for it, no pixel
  // counts as masked.
  if (mask > data.size()) return false;
  const bool has_mask = mask + stride(width, 1) * static_cast<std::size_t>(height) <= data.size();
  image = RgbaImage{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up while y counts from the top, so output row y reads stored row
    // height-1-y.
    const std::size_t source_row = static_cast<std::size_t>(height - 1 - y);
    const std::size_t row = pixels + source_row * stride(width, bits);
    const std::size_t mask_row = mask + source_row * stride(width, 1);
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = pixel_at(data, header, palette, row, x);
      const bool masked = has_mask && (read<BYTE>(data, mask_row + static_cast<std::size_t>(x / 8)) >> (7 - x % 8)) & 1;
      // A 32-bit pixel with nonzero alpha keeps its alpha and ignores the mask. Every other pixel
      // becomes 0 (transparent) where its mask bit is set and opaque otherwise.
      if (bits != 32 || (pixel >> 24) == 0) pixel = masked ? 0 : (pixel | 0xFF000000u);
      image.pixels[static_cast<std::size_t>(y * width + x)] = pixel;
    }
  }
  return true;
}

// Type 14 resources hold the group directory and type 3 the images. Among the entries, the width
// nearest to size wins, and a tie keeps the earlier entry because only a strictly smaller distance
// replaces it: widths 16, 32, 48 for size 40 pick 32.
HICON load_resource_icon(HINSTANCE module, const ResourceId& name, int size) {
  const auto group = resource_bytes(module, 14, name);
  if (!group) return nullptr;
  const std::vector<DirectoryEntry> entries = directory(*group);
  const DirectoryEntry* best = nullptr;
  for (const DirectoryEntry& entry : entries)
    if (!best || std::abs(entry.width - size) < std::abs(best->width - size)) best = &entry;
  // An empty directory, including one read from data too short for any entry, fails as not found.
  if (!best) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const auto image_data = resource_bytes(module, 3, ResourceId{static_cast<WORD>(best->id), {}});
  RgbaImage image;
  if (!image_data || !decode_icon_image(*image_data, image)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return make_icon(image);
}

}  // namespace vwin::user
