// The barcode test data rules shared by the 1D and 2D Code pages: per symbology the byte length and the
// byte values a test datum may have, and the validation that also packs Code 128 code set C digits.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "windef.h"

// An inclusive range of allowed byte values; a single value is a range of one.
struct ByteRange {
  BYTE first;
  BYTE last;
};

// What a rule checks beyond length and allowed bytes.
enum class BarcodeExtraRule {
  none,
  lengthOnly,            // any byte is allowed
  firstByteZero,         // UPC-E: the first byte is '0'
  codabarStartAndStop,   // first byte 'A'..'D'; last byte '*', 'A'..'E', 'N' or 'T'
  code128CodeSetPrefix,  // for code 73: "{" and a code set letter 'A'..'C' first; code set C digits packed
};

struct BarcodeDataRule {
  DWORD minLength;  // bytes, inclusive
  DWORD maxLength;  // bytes, inclusive
  std::span<const ByteRange> allowed;
  BarcodeExtraRule extra;
};

inline constexpr std::size_t kBarcodeRuleCount = 19;
extern const std::array<BarcodeDataRule, kBarcodeRuleCount> BarcodeDataRules;

// Symbology codes the pages pass. The general 1D symbologies use the printer's barcode system number;
// Code93 and Code128 use their long-form numbers, the others the rule index.
inline constexpr int kCode93Code = 72;
inline constexpr int kCode128Code = 73;
inline constexpr int kPdf417Code = 13;
inline constexpr int kQrCodeCode = 17;
inline constexpr int kMaxiCodeCode = 18;

// The rule index of a symbology code (codes 72 and above: code - 65), or -1 when no rule has it.
int BarcodeRuleIndex(int code);

// Checks `*length` bytes of `data` against the rule of `code`. For Code 128 data holding "{C" the digits
// of every code set C run are packed in place, two digits to a byte of value 0..99, and `*length` becomes
// the packed length. False for missing data, an empty datum, a code without a rule or data the rule
// refuses; the data is then left as it was.
bool validateBarcodeData(int code, BYTE* data, DWORD* length);
