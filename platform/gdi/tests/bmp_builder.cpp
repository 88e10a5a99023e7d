/*
 * Turns a BmpLayout into BMP bytes for the tests. pack_row packs one row of palette indices or
 * colours and pads it to four bytes. packed_dib orders the rows by the height's sign and puts the
 * 40-byte information header and palette before them, and bmp_file puts the 14-byte file header
 * before that. put16 and put32 write every field little-endian.
 */
#include "bmp_builder.h"

#include <cstdlib>

namespace vwin::gdi::testing {
namespace {

std::string pack_row(const BmpLayout& layout, const std::vector<std::uint32_t>& values) {
  std::string row;
  if (layout.bits <= 8) {
    std::uint32_t acc = 0;
    int filled = 0;
    for (std::uint32_t v : values) {
      // Pixels of 8 bits or fewer go in from the high bits down, so the 1-bit values
      // 1,0,0,0,0,0,0,0 give 0x80.
      acc = (acc << layout.bits) | v;
      filled += layout.bits;
      if (filled == 8) row.push_back(static_cast<char>(acc)), acc = 0, filled = 0;
    }
    // A partial last byte keeps its pixels at the top: the last two pixels of a 10-pixel 1-bit
    // row, 0 and 1, give 0x40.
    if (filled) row.push_back(static_cast<char>(acc << (8 - filled)));
  } else {
    for (std::uint32_t color : values) {
      // A COLORREF is stored as blue, green, red, and 32 bits add a zero fourth byte.
      row.push_back(static_cast<char>(GetBValue(color)));
      row.push_back(static_cast<char>(GetGValue(color)));
      row.push_back(static_cast<char>(GetRValue(color)));
      if (layout.bits == 32) row.push_back('\0');
    }
  }
  while (row.size() % 4) row.push_back('\0');
  return row;
}

}  // namespace

void put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string packed_dib(const BmpLayout& layout) {
  std::string pixels;
  const bool top_down = layout.height < 0;
  for (std::size_t i = 0; i < layout.rows.size(); ++i) {
    // Rows are held from the top, so a bottom-up file (positive height) takes the last row first.
    pixels += pack_row(layout, layout.rows[top_down ? i : layout.rows.size() - 1 - i]);
  }
  std::string out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(layout.width));
  put32(out, static_cast<std::uint32_t>(layout.height));
  put16(out, 1);
  put16(out, static_cast<std::uint16_t>(layout.bits));
  put32(out, BI_RGB);
  put32(out, static_cast<std::uint32_t>(pixels.size()));
  put32(out, 0);
  put32(out, 0);
  put32(out, static_cast<std::uint32_t>(layout.palette.size()));
  put32(out, 0);
  for (const RGBQUAD& q : layout.palette) {
    out += {static_cast<char>(q.rgbBlue), static_cast<char>(q.rgbGreen), static_cast<char>(q.rgbRed), '\0'};
  }
  return out + pixels;
}

std::string bmp_file(const BmpLayout& layout) {
  const std::string dib = packed_dib(layout);
  // Pixels start after both headers and 4 bytes per palette entry, so three colours give 66.
  const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(layout.palette.size() * 4);
  std::string out = "BM";
  put32(out, static_cast<std::uint32_t>(14 + dib.size()));
  put32(out, 0);
  put32(out, offset);
  return out + dib;
}

}  // namespace vwin::gdi::testing
