// Every symbol the printer draws, sent as the barcode pages send it, is read back by zxing-cpp and must
// carry what was sent (after the printer's own rules: computed check digits, start and stop characters).
#include <gtest/gtest.h>

#include "printer_test_support.h"

namespace vwin::printer::testing {
namespace {

const Bytes kTrailer = bytes({0x0A, 0x1D, 0x56, 0x42, 0x00});

// 1D page, types 0..6: GS f, GS H, GS w, GS h, GS k m, data, NUL, trailer.
Bytes general_1d(int system, const std::string& data) {
  return join(bytes({0x1D, 0x66, 0, 0x1D, 0x48, 2, 0x1D, 0x77, 3, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, system}), bytes(data),
              bytes({0}), kTrailer);
}

// 1D page, Code 93 and Code 128: the header with an empty length form, the header again, length, data.
Bytes length_form_1d(int system, const Bytes& data) {
  const Bytes header = bytes({0x1D, 0x77, 2, 0x1D, 0x68, 0x80, 0x1D, 0x6B, system});
  return join(bytes({0x1D, 0x66, 0, 0x1D, 0x48, 2}), header, bytes({0}), header, bytes({static_cast<int>(data.size())}),
              data, bytes({0}), kTrailer);
}

// The GS1 DataBar block of both barcode pages, then data, NUL, trailer.
Bytes databar(int kind, const std::string& data, int segments = 2) {
  return join(bytes({0x1D, 0x66, 0, 0x1D, 0x48, 0, 0x1D, 0x73, kind, 2, 60, 1, 1, segments, 1, 0, 0x1D, 0x6B, 0x0D}),
              bytes(data), bytes({0}), kTrailer);
}

Bytes pdf417(const std::string& data) {
  return join(bytes({0x1D, 0x70, 1, 1, 0, 4, 2, 6, 0x1D, 0x71, 2, 0x1D, 0x6B, 0x0A}), bytes(data), bytes({0}),
              kTrailer);
}

Bytes qr(const std::string& data) {
  return join(bytes({0x1D, 0x6F, 0, 4, 0, 2, 0x1D, 0x6B, 0x0B, 'M', 'A', ','}), bytes(data), bytes({0}), kTrailer);
}

Bytes maxicode(const std::string& data) {
  return join(bytes({0x1D, 0x71, 0, 0x1D, 0x6B, 0x0C}), bytes(data), bytes({0}), kTrailer);
}

struct Case {
  const char* name;
  Bytes job;
  ZXing::BarcodeFormat format;
  std::string expected;
};

using F = ZXing::BarcodeFormat;

std::vector<Case> cases() {
  return {
      {"UPC-A", general_1d(0, "123456789012"), F::UPCA, "123456789012"},
      {"UPC-E from a zero-suppressible UPC-A", general_1d(1, "01200000345"), F::UPCE, "01234505"},
      {"UPC-E from its six digits", general_1d(1, "123450"), F::UPCE, "01234505"},
      {"UPC-E with number system and a wrong check digit", general_1d(1, "01234509"), F::UPCE, "01234505"},
      {"EAN-13, check digit computed", general_1d(2, "1234567890123"), F::EAN13, "1234567890128"},
      {"EAN-8, check digit computed", general_1d(3, "12345678"), F::EAN8, "12345670"},
      {"Code 39 with its stop character", general_1d(4, "123ABC*"), F::Code39, "123ABC"},
      {"ITF, odd digit dropped", general_1d(5, "123456789"), F::ITF, "12345678"},
      // zxing gives the Codabar data without its start and stop characters.
      {"Codabar", general_1d(6, "A123456789A"), F::Codabar, "123456789"},
      {"Code 93", length_form_1d(72, bytes("123ABC")), F::Code93, "123ABC"},
      {"Code 128 code set A", length_form_1d(73, bytes("{A1234")), F::Code128, "1234"},
      {"Code 128 packed code set C", length_form_1d(73, bytes({'{', 'C', 0x0C, 0x22})), F::Code128, "1234"},
      {"Code 128 B then C", length_form_1d(73, join(bytes("{BShop{C"), bytes({12, 34}))), F::Code128, "Shop1234"},
      {"GS1 DataBar Omnidirectional", databar(1, "01234567890123"), F::DataBar, "01234567890128"},
      {"GS1 DataBar Truncated", databar(2, "01234567890128"), F::DataBar, "01234567890128"},
      {"GS1 DataBar Stacked Omnidirectional", databar(4, "0123456789012"), F::DataBar, "01234567890128"},
      {"GS1 DataBar Stacked", databar(3, "0123456789012"), F::DataBar, "01234567890128"},
      {"GS1 DataBar Expanded Stacked", databar(7, "(01)01234567890128(10)ABC123", 4), F::DataBarExpanded,
       "(01)01234567890128(10)ABC123"},
      {"GS1 DataBar Expanded", databar(6, "(01)01234567890128(10)ABC123"), F::DataBarExpanded,
       "(01)01234567890128(10)ABC123"},
      {"PDF417", pdf417("01234567890123"), F::PDF417, "01234567890123"},
      {"QR Code", qr("01234567890123"), F::QRCode, "01234567890123"},
      {"QR Code with a web address", qr("https://example.org/receipt?id=42"), F::QRCode,
       "https://example.org/receipt?id=42"},
      {"MaxiCode", maxicode("01234567890123"), F::MaxiCode, "01234567890123"},
  };
}

TEST(BarcodeReadback, EverySymbolReadsBackAsSent) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    LogoMemory memory;
    const Printed printed = print(c.job, memory);
    EXPECT_EQ(printed.job.listing.problems(), 0u) << printed.job.listing.to_text();
    ASSERT_EQ(printed.receipt.symbols.size(), 1u)
        << printed.job.listing.to_text() << (printed.receipt.notes.empty() ? "" : printed.receipt.notes[0]);
    EXPECT_EQ(read_back(printed.receipt, printed.receipt.symbols[0], c.format), c.expected);
  }
}

// GS1 DataBar Limited has no reader in zxing-cpp 1.4: the symbol stands on paper, 79 modules wide.
TEST(BarcodeReadback, DataBarLimitedIsDrawn) {
  LogoMemory memory;
  const Printed printed = print(databar(5, "0123456789012"), memory);
  ASSERT_EQ(printed.receipt.symbols.size(), 1u) << printed.job.listing.to_text();
  EXPECT_EQ(printed.receipt.symbols[0].width, 79 * 2);
  EXPECT_TRUE(printed.receipt.notes.empty());
}

TEST(BarcodeReadback, ModuleWidthAndHeightSetTheBars) {
  LogoMemory memory;
  const Printed narrow = print(general_1d(4, "AB"), memory);
  const Bytes wide_job = join(bytes({0x1D, 0x77, 6, 0x1D, 0x68, 40, 0x1D, 0x6B, 4}), bytes("AB"), bytes({0}));
  const Printed wide = print(wide_job, memory);
  ASSERT_EQ(narrow.receipt.symbols.size(), 1u);
  ASSERT_EQ(wide.receipt.symbols.size(), 1u);
  EXPECT_EQ(wide.receipt.symbols[0].width, 2 * narrow.receipt.symbols[0].width);
  EXPECT_EQ(narrow.receipt.symbols[0].height, 0xA3);
  EXPECT_EQ(wide.receipt.symbols[0].height, 40);
}

}  // namespace
}  // namespace vwin::printer::testing
