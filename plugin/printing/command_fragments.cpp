// The GS1 DataBar command block.
#include "printing/command_fragments.h"

namespace {

constexpr BYTE kGS = 0x1D;
constexpr BYTE kGs1DataBarSystem = 13;

// Keeps bits 0 to 7 only: a height of 250 is sent as 250, but 300 would arrive as 44.
BYTE LowByte(DWORD value) {
  return static_cast<BYTE>(value & 0xFF);
}

}  // namespace

std::array<BYTE, kGs1DataBarBlockSize> Gs1DataBarBlock(const Gs1DataBarParameters& parameters) {
  // The list fills all kGs1DataBarBlockSize elements; a longer list does not compile and a shorter
  // one leaves zero bytes at the end.
  return {kGS,
          'f',
          0x00,
          kGS,
          'H',
          0x00,
          kGS,
          's',
          static_cast<BYTE>(parameters.kind),
          parameters.elementWidth,
          LowByte(parameters.rowHeight),
          LowByte(parameters.twoDRowHeight),
          parameters.separatorHeight,
          parameters.segmentsPerRow,
          parameters.hri,
          parameters.applicationIdentifier,
          kGS,
          'k',
          kGs1DataBarSystem};
}
