// The barcode data rule table and the validation of test data against it.
#include "printing/barcode_data_rules.h"

#include <algorithm>
#include <vector>

namespace {

// Allowed byte ranges per symbology, each inclusive. In kCode39 and kCodabar, the ranges '-'..'9'
// and '-'..':' are single ASCII runs that also take '.' and '/'.
constexpr ByteRange kDigits[] = {{'0', '9'}};
constexpr ByteRange kCode39[] = {{' ', ' '}, {'$', '$'}, {'%', '%'}, {'*', '*'}, {'+', '+'}, {'-', '9'}, {'A', 'Z'}};
constexpr ByteRange kCodabar[] = {{'$', '$'}, {'*', '*'}, {'+', '+'}, {'-', ':'}, {'A', 'E'}, {'N', 'N'}, {'T', 'T'}};
constexpr ByteRange kSevenBit[] = {{0x00, 0x7F}};
constexpr ByteRange kGs1DataBar[] = {{0x20, 0x22}, {0x25, 0x3F}, {'A', 'Z'}, {'_', '_'}, {0x61, 0x7C}};
constexpr ByteRange kAnyByte[] = {{0x00, 0xFF}};

// Codes from 72 up are long-form numbers: 72 - 65 = 7 is the Code93 rule and 73 - 65 = 8 the
// Code128 rule.
constexpr int kFirstLongFormCode = 72;
constexpr int kLongFormOffset = 65;
constexpr BYTE kCodeSetPrefix = '{';
constexpr BYTE kCodeSetC = 'C';

bool IsDigit(BYTE value) {
  return value >= '0' && value <= '9';
}

// A byte passes when any range contains it; an empty span allows nothing.
bool IsAllowed(std::span<const ByteRange> allowed, BYTE value) {
  return std::any_of(allowed.begin(), allowed.end(),
                     [value](const ByteRange& range) { return value >= range.first && value <= range.last; });
}

// The stop set is wider than the start set checked at the call: 'E', '*', 'N' and 'T' may end the
// data but not begin it.
bool IsCodabarStop(BYTE value) {
  return (value >= 'A' && value <= 'E') || value == '*' || value == 'N' || value == 'T';
}

bool HasCodeSetC(const BYTE* data, DWORD length) {
  for (DWORD i = 0; i + 1 < length; ++i)
    if (data[i] == kCodeSetPrefix && data[i + 1] == kCodeSetC) return true;
  return false;
}

// Packs the digits of every code set C run two to a byte. Each run must hold an even number of digits and
// nothing else; "{" and the code set letter after it are kept as they are.
bool PackCodeSetC(BYTE* data, DWORD* length) {
  std::vector<BYTE> out;
  // Each input byte adds at most one byte to out, so the packed data always fits back into data.
  // Data is written only after every check has passed, so a false result leaves it unchanged.
  out.reserve(*length);
  bool codeSetC = false;
  DWORD digits = 0;
  for (DWORD i = 0; i < *length; ++i) {
    const BYTE value = data[i];
    if (value == kCodeSetPrefix) {
      out.push_back(value);
    } else if (!out.empty() && out.back() == kCodeSetPrefix) {
      // The byte after "{" starts the next code set and ends the previous C run, which must have
      // had an even count of digits.
      if (codeSetC && digits % 2 != 0) return false;
      codeSetC = value == kCodeSetC;
      digits = 0;
      out.push_back(value);
    } else if (codeSetC) {
      if (!IsDigit(value)) return false;
      const BYTE digit = static_cast<BYTE>(value - '0');
      // Example: "{C1234" becomes '{', 'C', 12, 34: '1' pushes 10, '2' adds 2, '3' pushes 30, '4'
      // adds 4; the length 6 becomes 4.
      if (digits % 2 == 0)
        out.push_back(static_cast<BYTE>(digit * 10));
      else
        out.back() = static_cast<BYTE>(out.back() + digit);
      ++digits;
    } else {
      out.push_back(value);
    }
  }
  // A C run that reaches the end of the data must also be even, so "{C123" fails.
  if (codeSetC && digits % 2 != 0) return false;
  std::copy(out.begin(), out.end(), data);
  *length = static_cast<DWORD>(out.size());
  return true;
}

}  // namespace

// The position in the array is the rule index: codes 0 to 18 take their own entry, and codes 72
// and 73 reach 7 and 8.
const std::array<BarcodeDataRule, kBarcodeRuleCount> BarcodeDataRules = {{
    {11, 12, kDigits, BarcodeExtraRule::none},                    // 0 UPC-A
    {11, 12, kDigits, BarcodeExtraRule::firstByteZero},           // 1 UPC-E
    {12, 13, kDigits, BarcodeExtraRule::none},                    // 2 EAN13
    {7, 8, kDigits, BarcodeExtraRule::none},                      // 3 EAN8
    {1, 255, kCode39, BarcodeExtraRule::none},                    // 4 Code39
    {1, 255, kDigits, BarcodeExtraRule::none},                    // 5 ITF
    {1, 255, kCodabar, BarcodeExtraRule::codabarStartAndStop},    // 6 Codabar
    {1, 255, kSevenBit, BarcodeExtraRule::none},                  // 7 Code93
    {2, 255, kSevenBit, BarcodeExtraRule::code128CodeSetPrefix},  // 8 Code128
    {1, 40, kGs1DataBar, BarcodeExtraRule::none},                 // 9 GS1 DataBar Omnidirectional
    {1, 40, kGs1DataBar, BarcodeExtraRule::none},                 // 10 GS1 DataBar Truncated
    {1, 40, kGs1DataBar, BarcodeExtraRule::none},                 // 11 GS1 DataBar Limited
    {1, 40, kGs1DataBar, BarcodeExtraRule::none},                 // 12 GS1 DataBar Expanded
    {1, 255, kAnyByte, BarcodeExtraRule::lengthOnly},             // 13 PDF417
    {1, 40, kGs1DataBar, BarcodeExtraRule::none},                 // 14 GS1 DataBar Stacked
    {1, 40, kGs1DataBar, BarcodeExtraRule::none},                 // 15 GS1 DataBar Stacked Omnidirectional
    {1, 40, kGs1DataBar, BarcodeExtraRule::none},                 // 16 GS1 DataBar Expanded Stacked
    {1, 255, kAnyByte, BarcodeExtraRule::lengthOnly},             // 17 QR Code
    {1, 84, kAnyByte, BarcodeExtraRule::lengthOnly},              // 18 Maxi Code
}};

int BarcodeRuleIndex(int code) {
  // Example: 73 gives 8 and 18 gives 18, while 19, 90 and any negative code give -1.
  const int index = code >= kFirstLongFormCode ? code - kLongFormOffset : code;
  return index >= 0 && index < static_cast<int>(kBarcodeRuleCount) ? index : -1;
}

bool validateBarcodeData(int code, BYTE* data, DWORD* length) {
  if (!data || !length || *length == 0) return false;
  const int index = BarcodeRuleIndex(code);
  if (index < 0) return false;
  const BarcodeDataRule& rule = BarcodeDataRules[static_cast<std::size_t>(index)];
  const DWORD count = *length;
  // Lengths are inclusive: UPC-A takes 11 or 12 digits, Maxi Code 1 to 84 bytes.
  if (count < rule.minLength || count > rule.maxLength) return false;
  switch (rule.extra) {
    case BarcodeExtraRule::lengthOnly:
      return true;
    case BarcodeExtraRule::firstByteZero:
      if (data[0] != '0') return false;
      break;
    case BarcodeExtraRule::codabarStartAndStop:
      // count is at least 1 here, so data[count - 1] is in range; with a single byte, that byte is
      // both start and stop.
      if (data[0] < 'A' || data[0] > 'D' || !IsCodabarStop(data[count - 1])) return false;
      break;
    default:
      break;
  }
  if (!std::all_of(data, data + count, [&rule](BYTE value) { return IsAllowed(rule.allowed, value); })) return false;
  // The code set rule holds for the long-form Code 128 code only.
  if (rule.extra == BarcodeExtraRule::code128CodeSetPrefix && code == kCode128Code) {
    // The Code128 rule's minimum length of 2 keeps data[1] inside the data.
    if (data[0] != kCodeSetPrefix || data[1] < 'A' || data[1] > 'C') return false;
    if (HasCodeSetC(data, count)) return PackCodeSetC(data, length);
  }
  return true;
}
