// Level arithmetic of the logo conversions: contrast and brightness adjustment, the weighted gray level of a
// 24-bit pixel, the ordered-dither matrices, and per-level tables that give the same results without
// floating point per pixel.
#pragma once

#include <array>
#include <cstdint>

#include "windef.h"

// Gray level of a pixel from its blue, green and red levels.
constexpr int GrayLevel(int blue, int green, int red) {
  return (587 * green + 299 * red + 114 * blue) / 1000;
}

// Contrast (single precision below 0, double above) then brightness, clamped to 0..255.
int AdjustLevel(int level, int contrast, int brightness);
// Contrast scaled around `mean` in single precision, then brightness, clamped to 0..255.
int AdjustAroundMean(int level, int contrast, int brightness, int mean);

using LevelTable = std::array<BYTE, 256>;
LevelTable AdjustLevelTable(int contrast, int brightness);
LevelTable AdjustAroundMeanTable(int contrast, int brightness, int mean);

// The 8 x 8 matrix on 64 levels and the 16 x 16 matrix on 256 levels built from it.
extern const std::array<std::array<BYTE, 8>, 8> kDither8;
extern const std::array<std::array<BYTE, 16>, 16> kDither16;
