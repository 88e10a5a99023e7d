// Builds BMP files byte by byte for the tests: file header, information header, palette and rows padded
// to a multiple of four bytes, in the row order the height's sign gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wingdi.h"

namespace vwin::gdi::testing {

struct BmpLayout {
  int width = 0;
  int height = 0;  // negative: top-down
  int bits = 24;
  std::vector<RGBQUAD> palette;
  // Rows from the top; each value is a palette index (1, 4 and 8 bits) or a COLORREF (24 and 32 bits).
  std::vector<std::vector<std::uint32_t>> rows;
};

// The packed DIB: information header, palette, pixels.
std::string packed_dib(const BmpLayout& layout);
// The whole file: "BM" header before the packed DIB.
std::string bmp_file(const BmpLayout& layout);

void put16(std::string& out, std::uint16_t value);
void put32(std::string& out, std::uint32_t value);

}  // namespace vwin::gdi::testing
