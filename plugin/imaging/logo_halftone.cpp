#include "logo_halftone.h"

#include <algorithm>

#include "logo_levels.h"

HalftoneThresholds FixedThreshold(int whiteFrom) {
  HalftoneThresholds thresholds{};
  for (auto& row : thresholds) row.fill(whiteFrom);
  return thresholds;
}

HalftoneThresholds Dither8Thresholds(int strict) {
  HalftoneThresholds thresholds{};
  for (int r = 0; r < 16; ++r) {
    for (int i = 0; i < 16; ++i) thresholds[r][i] = 4 * (kDither8[r % 8][i % 8] + strict);
  }
  return thresholds;
}

HalftoneThresholds Dither16Thresholds(int strict) {
  HalftoneThresholds thresholds{};
  for (int r = 0; r < 16; ++r) {
    for (int i = 0; i < 16; ++i) thresholds[r][i] = kDither16[r][i] + strict;
  }
  return thresholds;
}

void ThresholdRow(const HalftoneThresholds& thresholds, int r, const BYTE* levels, int width, BYTE* out) {
  const std::array<int, 16>& cells = thresholds[r % 16];
  for (int i = 0; i < width; ++i) {
    const int white = levels[i] >= cells[i % 16] ? 1 : 0;
    out[i >> 3] |= static_cast<BYTE>(white << (7 - (i & 7)));
  }
}

// The error rows have a spare slot at each end (index 0 and width + 1) that takes the share passed beyond the
// picture's edge; it is never read, which leaves out that share as the method does.
ErrorDiffusion::ErrorDiffusion(int width, int height)
    : width_(width),
      height_(height),
      current_(static_cast<std::size_t>(width) + 2),
      collecting_(static_cast<std::size_t>(width) + 2) {}

void ErrorDiffusion::Row(int r, const BYTE* levels, BYTE* out) {
  current_.swap(collecting_);
  std::fill(collecting_.begin(), collecting_.end(), 0);
  const int step = r % 2 == 1 ? 1 : -1;
  // Below the last row nothing is collected: the shares go to the spare slot.
  const bool lastRow = r == height_ - 1;
  int* below = collecting_.data() + 1;
  const int* carried = current_.data() + 1;
  int i = step == 1 ? 0 : width_ - 1;
  int running = 0;
  for (int n = 0; n < width_; ++n, i += step) {
    const int sum = levels[i] + carried[i] + running;
    const int white = sum > 128 ? 1 : 0;  // without a branch: the outcome is close to random
    const int error = sum - 255 * white;
    out[i >> 3] |= static_cast<BYTE>(white << (7 - (i & 7)));
    running = 3 * error / 8;
    const int at = lastRow ? -1 : i;
    below[at] += running;
    below[lastRow ? -1 : i + step] += error / 4;
  }
}
