// Windows bitmap files: reading uncompressed BMP files and packed DIBs (the form bitmap resources take),
// and writing a surface as a 24-bit BMP file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "gdi/surface.h"
#include "wingdi.h"

namespace vwin::gdi {

struct DecodedBitmap {
  std::shared_ptr<Surface> surface;  // the file's own format and row order
  BITMAPINFOHEADER header{};
};

// A BMP file: "BM" file header, BITMAPINFOHEADER (or a later version), palette, uncompressed pixels of
// 1, 4, 8, 16, 24 or 32 bits, bottom-up or top-down. nullptr surface for anything malformed or truncated.
DecodedBitmap decode_bmp_file(std::span<const BYTE> file);
// A packed DIB: header, palette, then the pixels straight after them.
DecodedBitmap decode_packed_dib(std::span<const BYTE> dib);

// A 24-bit bottom-up BMP file of the surface: 14-byte file header ("BM", file size, pixel offset 54),
// 40-byte information header (width, height, one plane, 24 bits, BI_RGB; image size, resolution and
// palette fields 0), then rows of blue, green and red bytes padded with zeros to a multiple of 4.
std::vector<BYTE> encode_bmp24(const Surface& surface);
// Writes the encoding to a file of the Linux disk; false when it cannot be written.
bool write_bmp24(const Surface& surface, const std::filesystem::path& host_file);

}  // namespace vwin::gdi
