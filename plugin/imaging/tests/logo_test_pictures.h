// Source pictures and expected preview files of the logo tests, built field by field.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "imaging_fixture.h"

namespace imaging_testing {

struct Pixel {
  BYTE blue, green, red;
};

// Pictures of `width` x `height` pixels; `at(r, i)` gives the pixel of file row r (0 = bottom), column i.
// Row padding is filled with `padding` so that a conversion reading it shows.
Bytes Picture24(LONG width, LONG height, const std::function<Pixel(int, int)>& at, BYTE padding = 0xEE);
// 8-bit with a palette that is not gray (the conversions must not consult it).
Bytes Picture8(LONG width, LONG height, const std::function<BYTE(int, int)>& at, BYTE padding = 0xEE);
// 1-bit with the palette entries given; padding bits set.
Bytes Picture1(LONG width, LONG height, const std::function<bool(int, int)>& at, const Bytes& palette);

// Expected preview files: headers as the conversions write them, then the given rows (stride bytes each).
Bytes GrayPreview(LONG width, LONG height, const Bytes& rows);
Bytes MonoPreview(LONG width, LONG height, const Bytes& rows);

// "0A1B..." as bytes.
Bytes FromHex(std::string_view hex);

}  // namespace imaging_testing
