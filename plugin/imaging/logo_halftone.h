// The monochrome halftone methods on rows of levels: a set bit (leftmost pixel in the most significant bit)
// marks a white pixel, a clear bit a dot.
#pragma once

#include <array>
#include <vector>

#include "windef.h"

// For the threshold methods: a pixel in file row r and column i is white when its level is at least
// cell[r mod 16][i mod 16] (256 never).
using HalftoneThresholds = std::array<std::array<int, 16>, 16>;

HalftoneThresholds FixedThreshold(int whiteFrom);
// 8 x 8 ordered dither: white from 4 * (matrix value + `strict`), i.e. level / 4 >= value (strict 0) or > value
// (strict 1).
HalftoneThresholds Dither8Thresholds(int strict);
// 16 x 16 ordered dither: white from matrix value + `strict`.
HalftoneThresholds Dither16Thresholds(int strict);

void ThresholdRow(const HalftoneThresholds& thresholds, int r, const BYTE* levels, int width, BYTE* out);

// Serpentine error diffusion: odd rows left to right, even rows right to left; 3/8 of the error to the next
// pixel in the row, 3/8 below and 1/4 below and one step ahead, each share truncated toward zero.
class ErrorDiffusion {
 public:
  ErrorDiffusion(int width, int height);
  // Rows are given in order from file row 0.
  void Row(int r, const BYTE* levels, BYTE* out);

 private:
  int width_;
  int height_;
  std::vector<int> current_;
  std::vector<int> collecting_;
};
