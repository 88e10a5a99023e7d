// Printer command fragments that both barcode test prints send around their symbol.
#pragma once

#include <array>

#include "windef.h"

// Line feed, then GS V 66 0: feed to the cutting position and cut (partial cut). Ends every test symbol.
inline constexpr std::array<BYTE, 5> kFeedAndCutTrailer = {0x0A, 0x1D, 0x56, 0x42, 0x00};
// Follows the data bytes of every test symbol, also where the length was sent before the data.
inline constexpr std::array<BYTE, 1> kDataTerminator = {0x00};

enum class Gs1DataBarKind : BYTE {
  omnidirectional = 1,
  truncated = 2,
  stacked = 3,
  stackedOmnidirectional = 4,
  limited = 5,
  expanded = 6,
  expandedStacked = 7,
};

struct Gs1DataBarParameters {
  Gs1DataBarKind kind;
  BYTE elementWidth;
  DWORD rowHeight;      // sent as its low byte (at most 250)
  DWORD twoDRowHeight;  // sent as its low byte (at most 10)
  BYTE separatorHeight;
  BYTE segmentsPerRow;
  BYTE hri;                    // 1..4
  BYTE applicationIdentifier;  // 0 or 1
};

inline constexpr std::size_t kGs1DataBarBlockSize = 19;

// GS f 0 (HRI font A), GS H 0 (HRI not printed), GS s with the eight parameters, GS k 13: the bytes sent
// before GS1 DataBar data.
std::array<BYTE, kGs1DataBarBlockSize> Gs1DataBarBlock(const Gs1DataBarParameters& parameters);
