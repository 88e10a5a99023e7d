// The 1D Code page's logic: the symbol height in dots, millimetres and points, and the test print's bytes
// for every symbology, refused data included.
#include "pages/code_1d_page_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "printing/tests/printing_fixture.h"  // Bytes
#include "temp_machine.h"

namespace {

// One height case: the element height and HRI settings going in, the total in dots coming out, and
// the two texts shown for that total.
struct HeightCase {
  const char* name;
  DWORD elementHeight;
  BYTE hriPosition;
  BYTE hriFont;
  DWORD totalHeight;
  const char16_t* millimetres;
  const char16_t* points;
};

// Points are dots x 0.4, so every fraction is a whole number of fifths.
TEST(Code1DHeightTest, TheHeightIsQuantisedToHalfPointsAndKeptInDots) {
  // Each case gives the HRI dots added, then the quantising. Font A adds 24 dots per side and font
  // B adds 17. Points equal dots × 0.4 and are rounded to a half point: .0 and .2 go down, .4 and
  // .6 become .5, .8 goes up. Dots are then points ÷ 0.4 with the fraction dropped. For example,
  // 163 + 24 = 187 dots gives 74.8, which becomes 75.0 and 187.5, stored as 187.
  const HeightCase cases[] = {
      {"the worked example: 187 dots are 74.8 points", 163, 2, 0, 187, u" 26.4", u" 75.0"},
      {"no HRI: 65.2 points drop to 65", 163, 0, 0, 162, u" 22.9", u" 65.0"},
      {"HRI above in font B adds 17 dots", 163, 1, 1, 180, u" 25.4", u" 72.0"},
      {"both in font A add 48 dots", 100, 3, 0, 147, u" 20.7", u" 59.0"},
      {"both in font B add 34 dots: 53.6 points, 53.5 stored as 133 dots", 100, 3, 1, 133, u" 18.8", u" 53.0"},
      {"an exact .4 fraction takes the half point", 6, 0, 0, 6, u"  0.8", u"  2.5"},
      {".6 takes the half point", 4, 0, 0, 3, u"  0.4", u"  1.0"},
      {".8 takes the next point", 2, 0, 0, 2, u"  0.3", u"  1.0"},
      {"a height of nothing is stored as 2 dots", 0, 0, 0, 2, u"  0.3", u"  1.0"},
      {"the tallest symbol", 255, 3, 0, 302, u" 42.6", u"121.0"},
  };
  // SCOPED_TRACE names the failing case in any assertion message from this loop iteration.
  for (const HeightCase& c : cases) {
    SCOPED_TRACE(c.name);
    Barcode1DSettings entry{};
    entry.elementHeight = c.elementHeight;
    entry.hriPosition = c.hriPosition;
    entry.hriFont = c.hriFont;
    const DWORD dots = TotalHeightDots(entry);
    EXPECT_EQ(dots, c.totalHeight);
    // The millimetres are points × 25.4 / 72 to one decimal, right-aligned in five characters. For
    // example, 187 dots are 74.8 points, which is 26.39 mm, shown as " 26.4".
    EXPECT_EQ(MillimetreText(dots), c.millimetres);
    EXPECT_EQ(PointText(dots), c.points);
  }
}

// Entry fixes every width and height, so each expected stream below can be written out as literal
// bytes. An element height of 163 is sent as 0xA3.
class Code1DTestPrintTest : public vwin::testing::MachineTest {
 protected:
  static Barcode1DSettings Entry(BYTE type) {
    Barcode1DSettings entry{};
    entry.type = type;
    entry.elementWidth = 3;
    entry.elementHeight = 163;
    entry.gs1ElementWidth = 2;
    entry.gs1RowHeight = 100;
    entry.gs1TwoDRowHeight = 2;
    entry.gs1SeparatorHeight = 1;
    entry.gs1Hri = 1;
    entry.gs1Expanded = 1;
    return entry;
  }
  // The whole stream, or nothing when the data is refused.
  static std::optional<std::string> Stream(const Barcode1DSettings& entry, std::u16string_view data) {
    // Build1DTestPrint yields the blocks in order, or nothing when the data is refused; joining
    // the blocks makes the stream comparable as one string.
    const auto blocks = Build1DTestPrint(entry, data);
    if (!blocks) return std::nullopt;
    std::string stream;
    for (const auto& block : *blocks) stream.append(block.begin(), block.end());
    return stream;
  }
};

// The bytes that end every accepted stream, after the data.
const std::string kTrailer = Bytes({0x00, 0x0A, 0x1D, 0x56, 0x42, 0x00});

// The five arguments are the HRI font, the HRI position, the element width, the low byte of the
// height and the symbology's system number, in the order the stream carries them.
std::string GeneralHeader(int font, int position, int width, int height, int system) {
  return Bytes({0x1D, 0x66, font, 0x1D, 0x48, position, 0x1D, 0x77, width, 0x1D, 0x68, height, 0x1D, 0x6B, system});
}

TEST_F(Code1DTestPrintTest, EachGeneralSymbologySendsItsSystemNumberAndSample) {
  // Indexed by type; types 2 and 3 swap system numbers 3 and 2.
  const int systems[] = {0, 1, 3, 2, 4, 5, 6};  // EAN8 and EAN13 go the other way round
  for (BYTE type = 0; type < 7; ++type) {
    SCOPED_TRACE(type);
    const std::u16string sample = SymbologyOf1DType(type).sample;
    EXPECT_EQ(Stream(Entry(type), sample),
              GeneralHeader(0, 0, 3, 0xA3, systems[type]) + std::string(sample.begin(), sample.end()) + kTrailer);
  }
}

TEST_F(Code1DTestPrintTest, HriFontAndPositionAndTheHeightsLowByteAreSent) {
  Barcode1DSettings entry = Entry(0);
  entry.hriPosition = 3;
  entry.hriFont = 1;
  entry.elementWidth = 6;
  entry.elementHeight = 255;
  EXPECT_EQ(Stream(entry, u"123456789012"), GeneralHeader(1, 3, 6, 0xFF, 0) + "123456789012" + kTrailer);
  // Out-of-range values are not passed through: position 7 is sent as 0, and font 5 comes out as 1
  // in the expected header.
  entry.hriPosition = 7;  // a position the list does not have is not printed
  entry.hriFont = 5;
  EXPECT_EQ(Stream(entry, u"123456789012"), GeneralHeader(1, 0, 6, 0xFF, 0) + "123456789012" + kTrailer);
}

struct LongFormCase {
  const char* name;
  BYTE type;
  std::u16string data;
  std::string sent;  // the length byte and the data bytes
};

// Type 7 uses system 72 and type 8 uses 73. The full header goes out with a 0 byte, then the
// width, height and system part again, then a length byte and the data. In code set C each digit
// pair becomes one byte: "{C1234" sends 4, "{C", 12 (0x0C) and 34 (0x22).
TEST_F(Code1DTestPrintTest, Code93AndCode128RepeatTheHeaderAndSendTheLength) {
  const LongFormCase cases[] = {
      {"Code93 sample", 7, u"123ABC", Bytes({6}) + "123ABC"},
      {"Code128 sample", 8, u"{A1234", Bytes({6}) + "{A1234"},
      {"code set C, an even run", 8, u"{C1234", Bytes({4, 0x7B, 0x43, 0x0C, 0x22})},
      {"code set C then B", 8, u"{C12{B3", Bytes({6, 0x7B, 0x43, 0x0C, 0x7B, 0x42}) + "3"},
      {"a tab is Code128 data", 8, u"{A1\t2", Bytes({5}) + "{A1\t2"},
  };
  for (const LongFormCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int system = c.type == 7 ? 72 : 73;
    const std::string repeat = Bytes({0x1D, 0x77, 3, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, system});
    EXPECT_EQ(Stream(Entry(c.type), c.data),
              GeneralHeader(0, 0, 3, 0xA3, system) + Bytes({0}) + repeat + c.sent + kTrailer);
  }
}

TEST_F(Code1DTestPrintTest, Gs1DataBarSendsItsBlockWithTwoSegmentsPerRow) {
  // The kind byte for types 9 to 12, in order.
  const int kinds[] = {1, 2, 5, 6};
  for (BYTE type = 9; type <= 12; ++type) {
    SCOPED_TRACE(type);
    Barcode1DSettings entry = Entry(type);
    // 0x1FA is sent as its low byte, 0xFA.
    entry.gs1RowHeight = 0x1FA;  // kept as 32 bits, sent as the low byte
    EXPECT_EQ(Stream(entry, u"01234567890123"), Bytes({0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00, 0x1D, 0x73, kinds[type - 9],
                                                       2, 0xFA, 2, 1, 2, 1, 1, 0x1D, 0x6B, 0x0D}) +
                                                    "01234567890123" + kTrailer);
  }
}

struct RefusalCase {
  const char* name;
  BYTE type;
  std::u16string data;
};

// Each of these inputs must make Build1DTestPrint return nothing, so no partial stream is ever
// sent. This covers wrong characters, a bad start or stop, missing or odd code set C runs, data
// that is too long, a character outside the code page, and empty data.
TEST_F(Code1DTestPrintTest, DataTheSymbologyRefusesSendsNothing) {
  const RefusalCase cases[] = {
      {"letters in UPC-A", 0, u"12345678901A"},
      {"UPC-E not starting with 0", 1, u"123456789012"},
      {"a line break in EAN13", 3, u"123456\n789012"},
      {"a bad Codabar stop", 6, u"A1234X"},
      {"Code128 without its code set", 8, u"B123"},
      {"an odd code set C run", 8, u"{C123"},
      {"a letter inside a code set C run", 8, u"{C12A4"},
      {"41 bytes of GS1 DataBar", 12, std::u16string(41, u'1')},
      {"a character the code page lacks", 7, u"12\u6761"},
      {"nothing", 4, u""},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Stream(Entry(c.type), c.data), std::nullopt);
  }
}

}  // namespace
