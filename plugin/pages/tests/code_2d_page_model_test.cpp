// The 2D Code page's logic: each symbology's header and the data its rule accepts.
#include "pages/code_2d_page_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "printing/tests/printing_fixture.h"  // Bytes
#include "temp_machine.h"

namespace {

// Calls Build2DTestPrint directly, with no page window involved.
class Code2DTestPrintTest : public vwin::testing::MachineTest {
 protected:
  // Every field gets a distinct value so its place in a header can be traced. In the PDF417 case,
  // rows 6, columns 5, width 3, height 4 and level 7 appear in that order.
  static Barcode2DSettings Entry(BYTE type) {
    Barcode2DSettings entry{};
    entry.type = type;
    entry.pdfElementWidth = 3;
    entry.pdfElementHeight = 4;
    entry.pdfColumns = 5;
    entry.pdfRows = 6;
    entry.pdfErrorLevel = 7;
    entry.gs1ElementWidth = 2;
    entry.gs1RowHeight = 100;
    entry.gs1TwoDRowHeight = 3;
    entry.gs1SeparatorHeight = 2;
    entry.gs1Segments = 4;
    entry.gs1Hri = 2;
    entry.gs1Expanded = 1;
    entry.qrElementWidth = 3;
    entry.qrLanguageMode = 0;
    entry.qrModel = 1;
    entry.qrErrorLevel = 1;
    return entry;
  }
  // Joins the built blocks into one byte string. nullopt means the data was refused.
  static std::optional<std::string> Stream(const Barcode2DSettings& entry, std::u16string_view data) {
    const auto blocks = Build2DTestPrint(entry, data);
    if (!blocks) return std::nullopt;
    std::string stream;
    for (const auto& block : *blocks) stream.append(block.begin(), block.end());
    return stream;
  }
};

const std::string kSample = "01234567890123";
const std::string kTrailer = Bytes({0x00, 0x0A, 0x1D, 0x56, 0x42, 0x00});

struct HeaderCase {
  const char* name;
  BYTE type;
  BYTE qrErrorLevel;
  std::string header;
};

TEST_F(Code2DTestPrintTest, EachSymbologySendsItsHeaderBeforeTheData) {
  const HeaderCase cases[] = {
      {"PDF417: rows, columns, width, height, then the level", 0, 1,
       Bytes({0x1D, 0x70, 0x01, 0x01, 6, 5, 3, 4, 0x1D, 0x71, 7, 0x1D, 0x6B, 0x0A})},
      {"GS1 DataBar Stacked", 1, 1,
       Bytes({0x1D, 0x66, 0, 0x1D, 0x48, 0, 0x1D, 0x73, 3, 2, 100, 3, 2, 4, 2, 1, 0x1D, 0x6B, 0x0D})},
      {"GS1 DataBar Stacked Omnidirectional", 2, 1,
       Bytes({0x1D, 0x66, 0, 0x1D, 0x48, 0, 0x1D, 0x73, 4, 2, 100, 3, 2, 4, 2, 1, 0x1D, 0x6B, 0x0D})},
      {"GS1 DataBar Expanded Stacked", 3, 1,
       Bytes({0x1D, 0x66, 0, 0x1D, 0x48, 0, 0x1D, 0x73, 7, 2, 100, 3, 2, 4, 2, 1, 0x1D, 0x6B, 0x0D})},
      {"the worked QR example, level M", 4, 1, Bytes({0x1D, 0x6F, 0, 3, 0, 1, 0x1D, 0x6B, 0x0B, 0x4D, 0x41, 0x2C})},
      {"QR level L", 4, 0, Bytes({0x1D, 0x6F, 0, 3, 0, 1, 0x1D, 0x6B, 0x0B, 0x4C, 0x41, 0x2C})},
      {"QR level H", 4, 2, Bytes({0x1D, 0x6F, 0, 3, 0, 1, 0x1D, 0x6B, 0x0B, 0x48, 0x41, 0x2C})},
      {"QR level Q", 4, 3, Bytes({0x1D, 0x6F, 0, 3, 0, 1, 0x1D, 0x6B, 0x0B, 0x51, 0x41, 0x2C})},
      {"Maxi Code", 5, 1, Bytes({0x1D, 0x71, 0x00, 0x1D, 0x6B, 0x0C})},
  };
  // Only qrErrorLevel changes between cases. The four QR headers differ in one byte, following
  // levels 0 to 3 in the order L, M, H, Q.
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Barcode2DSettings entry = Entry(c.type);
    entry.qrErrorLevel = c.qrErrorLevel;
    EXPECT_EQ(Stream(entry, u"01234567890123"), c.header + kSample + kTrailer);
  }
}

struct LengthCase {
  const char* name;
  BYTE type;
  std::size_t length;
  bool accepted;
};

// The limits shown are 255 bytes for PDF417, 84 for Maxi Code and 40 for GS1 DataBar. QR accepts
// 255, and empty data is refused.
TEST_F(Code2DTestPrintTest, EachSymbologyTakesDataUpToItsLength) {
  const LengthCase cases[] = {
      {"PDF417 of 255 bytes", 0, 255, true},
      {"PDF417 of 256 bytes", 0, 256, false},
      {"QR of 1 byte", 4, 1, true},
      {"QR of 255 bytes", 4, 255, true},
      {"Maxi Code of 84 bytes", 5, 84, true},
      {"Maxi Code of 85 bytes", 5, 85, false},
      {"GS1 of 40 bytes", 3, 40, true},
      {"GS1 of 41 bytes", 3, 41, false},
      {"nothing", 4, 0, false},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Stream(Entry(c.type), std::u16string(c.length, u'7')).has_value(), c.accepted);
  }
}

// Characters within code page 1252 pass for QR and PDF417. A '#' is refused for GS1 DataBar, and
// the CJK pair is refused even for QR.
TEST_F(Code2DTestPrintTest, QrAndPdf417TakeAnyByteButGs1DataBarItsOwn) {
  EXPECT_TRUE(Stream(Entry(4), u"a\tb~\u00E9"));
  EXPECT_TRUE(Stream(Entry(0), u"line\u00FFbreak"));
  EXPECT_FALSE(Stream(Entry(1), u"0123#456"));
  EXPECT_FALSE(Stream(Entry(4), u"\u6761\u7801")) << "not in code page 1252";
}

}  // namespace
