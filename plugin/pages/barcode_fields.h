// What the 1D and 2D Code pages share: the ranges of their numeric fields, the GS1 DataBar fields both
// pages edit, and the test print as blocks of bytes.
#pragma once

#include <vector>

#include "windef.h"

// An inclusive range of a numeric field; a typed number outside it is brought to its nearer end (a
// number that reads as 0 to the lower end).
struct FieldRange {
  int low;
  int high;
  constexpr int clamp(int value) const { return value < low ? low : (value > high ? high : value); }
  // The characters its edit takes: enough for the upper end.
  constexpr int digits() const { return high >= 100 ? 3 : (high >= 10 ? 2 : 1); }
};

inline constexpr FieldRange kGs1ElementWidth{1, 6};
inline constexpr FieldRange kGs1RowHeight{2, 250};
inline constexpr FieldRange kGs1TwoDRowHeight{1, 10};
inline constexpr FieldRange kGs1SeparatorHeight{1, 10};

// The blocks of a test print, in the order they are written to the raw job.
using TestPrintBlocks = std::vector<std::vector<BYTE>>;
