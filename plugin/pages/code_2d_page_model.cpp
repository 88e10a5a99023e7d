/*
 * Maps each stored 2D type index to its list text, control group and validation code, and turns a
 * settings entry plus the "Data:" text into the test print's byte blocks. Build2DTestPrint
 * converts the text, has validateBarcodeData check it against the type's code, then picks a header
 * builder by the type's group. The data, the terminator and the feed-and-cut trailer follow the
 * header. A type beyond the table is treated as PDF417 (index 0), both when looked up and when
 * printed.
 */
#include "pages/code_2d_page_model.h"

#include "printing/direct_printing.h"

const std::array<Symbology2D, k2DTypeCount> k2DSymbologies = {{
    {u"PDF417", Code2DGroup::pdf417, kPdf417Code},
    {u"GS1 DataBar Stacked", Code2DGroup::gs1DataBar, 14},
    {u"GS1 DataBar Stacked Omnidirectional", Code2DGroup::gs1DataBar, 15},
    {u"GS1 DataBar Expanded Stacked", Code2DGroup::gs1DataBar, 16},
    {u"QR Code", Code2DGroup::qrCode, kQrCodeCode},
    {u"Maxi Code", Code2DGroup::none, kMaxiCodeCode},
}};

namespace {

constexpr BYTE kGS = 0x1D;
// Indexed by the stored qrErrorLevel: stored 0 sends 'L', 1 'M', 2 'H', 3 'Q'.
constexpr BYTE kQrErrorLetters[] = {'L', 'M', 'H', 'Q'};

// Read as type - 1, so type 1 gives stacked, 2 stackedOmnidirectional and 3 expandedStacked; only
// the gs1DataBar rows reach it.
constexpr Gs1DataBarKind kGs1Kinds[] = {Gs1DataBarKind::stacked, Gs1DataBarKind::stackedOmnidirectional,
                                        Gs1DataBarKind::expandedStacked};

// The entry's rows, columns, element sizes and error level go in as raw bytes in this order, with
// no clamping here.
std::vector<BYTE> Pdf417Header(const Barcode2DSettings& entry) {
  return {kGS,
          'p',
          0x01,
          0x01,
          entry.pdfRows,
          entry.pdfColumns,
          entry.pdfElementWidth,
          entry.pdfElementHeight,
          kGS,
          'q',
          entry.pdfErrorLevel,
          kGS,
          'k',
          0x0A};
}

std::vector<BYTE> Gs1Header(const Barcode2DSettings& entry, BYTE type) {
  // Gs1DataBarBlock builds the bytes from the entry's GS1 fields; this only copies them into a
  // vector.
  const auto block =
      Gs1DataBarBlock({kGs1Kinds[type - 1], entry.gs1ElementWidth, entry.gs1RowHeight, entry.gs1TwoDRowHeight,
                       entry.gs1SeparatorHeight, entry.gs1Segments, entry.gs1Hri, entry.gs1Expanded});
  return {block.begin(), block.end()};
}

// A stored error level beyond the four letters (a record from elsewhere) is sent as L.
std::vector<BYTE> QrHeader(const Barcode2DSettings& entry) {
  // Stored level 1 sends 'M'; a stored 7 fails the bound and sends 'L'.
  const BYTE level = entry.qrErrorLevel < std::size(kQrErrorLetters) ? kQrErrorLetters[entry.qrErrorLevel] : 'L';
  return {kGS, 'o', 0x00, entry.qrElementWidth, entry.qrLanguageMode, entry.qrModel, kGS, 'k', 0x0B, level, 'A', ','};
}

// The type must already be below k2DTypeCount, since it indexes k2DSymbologies directly;
// Build2DTestPrint makes sure of that.
std::vector<BYTE> Header(const Barcode2DSettings& entry, BYTE type) {
  switch (k2DSymbologies[type].group) {
    case Code2DGroup::pdf417:
      return Pdf417Header(entry);
    case Code2DGroup::gs1DataBar:
      return Gs1Header(entry, type);
    case Code2DGroup::qrCode:
      return QrHeader(entry);
    case Code2DGroup::none:
      break;
  }
  // Maxi Code (group none) gets this fixed header, which uses no entry settings.
  return {kGS, 'q', 0x00, kGS, 'k', 0x0C};
}

}  // namespace

const Symbology2D& SymbologyOf2DType(BYTE type) {
  // A stored type of 9 returns row 0, the PDF417 row.
  return k2DSymbologies[type < k2DTypeCount ? type : 0];
}

std::optional<TestPrintBlocks> Build2DTestPrint(const Barcode2DSettings& entry, std::u16string_view data) {
  const std::optional<TestDataBytes> converted = testDataBytes(data);
  if (!converted) return std::nullopt;
  // Validation works on a copy because validateBarcodeData takes the length by pointer.
  TestDataBytes validated = *converted;
  // An out-of-range stored type prints as PDF417, as SymbologyOf2DType reads it.
  const BYTE type = entry.type < k2DTypeCount ? entry.type : kPdf417Type;
  if (!validateBarcodeData(k2DSymbologies[type].code, validated.bytes.data(), &validated.length)) return std::nullopt;
  // Blocks in send order: header, converted data cut to its length, terminator, trailer.
  return TestPrintBlocks{Header(entry, type),
                         {converted->bytes.begin(), converted->bytes.begin() + converted->length},
                         {kDataTerminator.begin(), kDataTerminator.end()},
                         {kFeedAndCutTrailer.begin(), kFeedAndCutTrailer.end()}};
}
