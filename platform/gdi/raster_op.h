// Raster operations. A ternary operation's code (bits 16..23 of the DWORD) is the truth table of the
// result for every combination of pattern, source and destination bits; a binary one (SetROP2) combines
// pen and destination. Both act on pixel values bit by bit.
#pragma once

#include <cstdint>

#include "windef.h"

namespace vwin::gdi {

inline BYTE rop3_code(DWORD rop) {
  return static_cast<BYTE>((rop >> 16) & 0xFF);
}
inline bool rop3_uses_source(BYTE code) {
  return (((code >> 2) ^ code) & 0x33) != 0;
}
inline bool rop3_uses_pattern(BYTE code) {
  return (((code >> 4) ^ code) & 0x0F) != 0;
}

inline std::uint32_t apply_rop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (code) {
    case 0xCC:
      return s;
    case 0xF0:
      return p;
    case 0x00:
      return 0;
    default:
      break;
  }
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if ((code >> i) & 1) result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return result;
}

// R2_BLACK .. R2_WHITE: the code minus one is the truth table indexed by (pen << 1) | destination.
inline std::uint32_t apply_rop2(int rop2, std::uint32_t pen, std::uint32_t d) {
  const int table = rop2 - 1;
  std::uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    if ((table >> i) & 1) result |= ((i & 2) ? pen : ~pen) & ((i & 1) ? d : ~d);
  }
  return result;
}

// The ternary operation that applies a binary one with the pattern as the pen (brush fills of shapes).
inline BYTE rop3_from_rop2(int rop2) {
  const int table = rop2 - 1;
  BYTE code = 0;
  for (int i = 0; i < 8; ++i) {
    const int pen = (i >> 2) & 1, d = i & 1;
    if ((table >> ((pen << 1) | d)) & 1) code = static_cast<BYTE>(code | (1 << i));
  }
  return code;
}

}  // namespace vwin::gdi
