/*
 * Implements the level adjustments. A contrast stretch or compression is followed by brightness
 * and clamping, or contrast is scaled around a mean, and 256-entry tables hold either result for
 * every level. It also defines the dither matrices; the 16 x 16 one is filled from kDither8, which
 * is defined above it, during static initialization.
 */
#include "logo_levels.h"

#include <algorithm>
#include <cmath>

namespace {

int Clamp(int level) {
  return std::clamp(level, 0, 255);
}

// Below 0 the range is compressed toward the middle: contrast -50 maps 0 to 50 and 255 to 205.
// From 0 up it is stretched: contrast 50 sends 50 and below to 0, 205 and above to 255, and 100 to
// (100 - 50) * 255 / 155 = 82.
int StretchLevel(int level, int contrast) {
  if (contrast < 0) {
    const float step = 255.0f / static_cast<float>(2 * contrast + 255);
    const float stretched = static_cast<float>(level) / step - static_cast<float>(contrast);
    return static_cast<int>(stretched);
  }
  if (level <= contrast) return 0;
  if (level >= 255 - contrast) return 255;
  const float step = static_cast<float>((255 - 2 * contrast) / 255.0);
  return static_cast<int>((level - contrast) / static_cast<double>(step));
}

// Contrast 20 gives 3.0; contrast -25 gives 1 - 5 / 10 = 0.5.
float MeanFactor(int contrast) {
  if (contrast >= 0) return static_cast<float>(contrast / 10.0 + 1.0);
  return static_cast<float>(1.0 - std::sqrt(static_cast<double>(-contrast)) / 10.0);
}

std::array<std::array<BYTE, 16>, 16> BuildDither16() {
  std::array<std::array<BYTE, 16>, 16> matrix{};
  for (int r = 0; r < 8; ++r) {
    for (int i = 0; i < 8; ++i) {
      // Each 8 x 8 value v fills four cells: 4v top-left, 4v + 3 top-right, 4v + 2 bottom-left and
      // 4v + 1 bottom-right.
      const int base = 4 * kDither8[r][i];
      matrix[r][i] = static_cast<BYTE>(base);
      matrix[r][i + 8] = static_cast<BYTE>(base + 3);
      matrix[r + 8][i] = static_cast<BYTE>(base + 2);
      matrix[r + 8][i + 8] = static_cast<BYTE>(base + 1);
    }
  }
  return matrix;
}

}  // namespace

const std::array<std::array<BYTE, 8>, 8> kDither8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

const std::array<std::array<BYTE, 16>, 16> kDither16 = BuildDither16();

int AdjustLevel(int level, int contrast, int brightness) {
  return Clamp(StretchLevel(level, contrast) + brightness);
}

int AdjustAroundMean(int level, int contrast, int brightness, int mean) {
  const float scaled = static_cast<float>(level - mean) * MeanFactor(contrast);
  const float shifted = scaled + static_cast<float>(mean);
  return Clamp(static_cast<int>(shifted) + brightness);
}

LevelTable AdjustLevelTable(int contrast, int brightness) {
  LevelTable table{};
  for (int v = 0; v < 256; ++v) table[v] = static_cast<BYTE>(AdjustLevel(v, contrast, brightness));
  return table;
}

LevelTable AdjustAroundMeanTable(int contrast, int brightness, int mean) {
  LevelTable table{};
  for (int v = 0; v < 256; ++v) table[v] = static_cast<BYTE>(AdjustAroundMean(v, contrast, brightness, mean));
  return table;
}
