#include "pages/code_1d_page_model.h"

#include <cstdio>

#include "printing/direct_printing.h"

const std::array<Symbology1D, k1DTypeCount> k1DSymbologies = {{
    {u"UPC-A", 0, u"123456789012"},
    {u"UPC-E", 1, u"023456789012"},
    {u"EAN8", 3, u"12345678"},
    {u"EAN13", 2, u"1234567890123"},
    {u"Code39", 4, u"123ABC*"},
    {u"ITF", 5, u"123456789"},
    {u"Codabar", 6, u"A123456789A"},
    {u"Code93", kCode93Code, u"123ABC"},
    {u"Code128", kCode128Code, u"{A1234"},
    {u"GS1 DataBar Omnidirectional", 9, u"01234567890123"},
    {u"GS1 DataBar Truncated", 10, u"01234567890123"},
    {u"GS1 DataBar Limited", 11, u"01234567890123"},
    {u"GS1 DataBar Expanded", 12, u"01234567890123"},
}};

namespace {

constexpr BYTE kGS = 0x1D;
constexpr DWORD kFontAHriDots = 24;
constexpr DWORD kFontBHriDots = 17;
constexpr BYTE kGs1SegmentsPerRow = 2;

constexpr Gs1DataBarKind kGs1Kinds[] = {Gs1DataBarKind::omnidirectional, Gs1DataBarKind::truncated,
                                        Gs1DataBarKind::limited, Gs1DataBarKind::expanded};

// The HRI lines' dots: one line above or below, two for both.
DWORD HriDots(const Barcode1DSettings& entry) {
  const DWORD line = entry.hriFont == 0 ? kFontAHriDots : kFontBHriDots;
  if (entry.hriPosition == 1 || entry.hriPosition == 2) return line;
  if (entry.hriPosition == kHriBoth) return 2 * line;
  return 0;
}

// hriPosition as sent: 1..3, anything else not printed.
BYTE SentHriPosition(const Barcode1DSettings& entry) {
  return entry.hriPosition >= 1 && entry.hriPosition <= kHriBoth ? entry.hriPosition : kHriNotPrinted;
}

std::u16string Formatted(double value) {
  char text[32] = {};
  std::snprintf(text, sizeof(text), "%5.1f", value);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::vector<BYTE> GeneralHeader(const Barcode1DSettings& entry, int code) {
  return {kGS, 'f', static_cast<BYTE>(entry.hriFont != 0 ? 1 : 0),
          kGS, 'H', SentHriPosition(entry),
          kGS, 'w', entry.elementWidth,
          kGS, 'h', static_cast<BYTE>(entry.elementHeight & 0xFF),
          kGS, 'k', static_cast<BYTE>(code)};
}

std::vector<BYTE> Gs1Header(const Barcode1DSettings& entry) {
  const auto block = Gs1DataBarBlock({kGs1Kinds[entry.type - kFirstGs1DataBar1DType], entry.gs1ElementWidth,
                                      entry.gs1RowHeight, entry.gs1TwoDRowHeight, entry.gs1SeparatorHeight,
                                      kGs1SegmentsPerRow, entry.gs1Hri, entry.gs1Expanded});
  return {block.begin(), block.end()};
}

std::vector<BYTE> BytesOf(const TestDataBytes& data) {
  return {data.bytes.begin(), data.bytes.begin() + data.length};
}

}  // namespace

bool IsGs1DataBar1DType(BYTE type) {
  return type >= kFirstGs1DataBar1DType && type < k1DTypeCount;
}

const Symbology1D& SymbologyOf1DType(BYTE type) {
  return k1DSymbologies[type < k1DTypeCount ? type : 0];
}

// Points are dots x 2 / 5, so the fraction is a whole number of fifths and is compared exactly: two
// fifths (.4) already gives the half point.
DWORD QuantisedHalfPoints(DWORD dots) {
  const DWORD whole = dots * 2 / 5;
  const DWORD fifths = dots * 2 % 5;
  if (fifths < 2) return whole * 2;
  if (fifths < 4) return whole * 2 + 1;
  return whole * 2 + 2;
}

// The quantised points back in dots: half points x 180 / 72 / 2 = half points x 5 / 4, cut to a whole dot.
DWORD TotalHeightDots(const Barcode1DSettings& entry) {
  const DWORD dots = QuantisedHalfPoints(entry.elementHeight + HriDots(entry)) * 5 / 4;
  return dots == 0 ? 2 : dots;
}

// Tenths of a millimetre rounded half up in whole numbers, so the text never depends on binary fractions.
std::u16string MillimetreText(DWORD totalHeight) {
  const unsigned long long tenths = (static_cast<unsigned long long>(totalHeight) * 254 + 90) / 180;
  return Formatted(static_cast<double>(tenths) / 10.0);
}

std::u16string PointText(DWORD totalHeight) {
  return Formatted(static_cast<double>(QuantisedHalfPoints(totalHeight)) / 2.0);
}

std::optional<TestPrintBlocks> Build1DTestPrint(const Barcode1DSettings& entry, std::u16string_view data) {
  const std::optional<TestDataBytes> converted = testDataBytes(data);
  if (!converted) return std::nullopt;
  TestDataBytes validated = *converted;
  const BYTE type = entry.type < k1DTypeCount ? entry.type : 0;
  const int code = k1DSymbologies[type].code;
  if (!validateBarcodeData(code, validated.bytes.data(), &validated.length)) return std::nullopt;
  const std::vector<BYTE> terminator(kDataTerminator.begin(), kDataTerminator.end());
  const std::vector<BYTE> trailer(kFeedAndCutTrailer.begin(), kFeedAndCutTrailer.end());
  if (IsGs1DataBar1DType(type)) return TestPrintBlocks{Gs1Header(entry), BytesOf(*converted), terminator, trailer};
  if (code != kCode93Code && code != kCode128Code)
    return TestPrintBlocks{GeneralHeader(entry, code), BytesOf(*converted), terminator, trailer};
  // Code93 and Code128: the header ends in an empty datum; the repeated header then gives the data's length.
  std::vector<BYTE> header = GeneralHeader(entry, code);
  const std::vector<BYTE> repeat(header.begin() + 6, header.end());
  return TestPrintBlocks{header,     {0x00}, repeat, {static_cast<BYTE>(validated.length)}, BytesOf(validated),
                         terminator, trailer};
}
