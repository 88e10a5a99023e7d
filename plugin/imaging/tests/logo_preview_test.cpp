// Preview files written beside the source picture: byte-exact gray previews of 24-, 8- and 1-bit pictures
// and monochrome previews by each method, all from pictures with row padding.
#include "logo_preview.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "logo_levels.h"
#include "logo_test_pictures.h"

namespace imaging_testing {
namespace {

// Each test converts logo.bmp, and its preview comes out as logoTemp.bmp in the same temporary
// folder.
class LogoPreviewTest : public ImagingTest {
 protected:
  std::string SourcePath() const { return Utf8(TempFile(u"logo.bmp")); }
  std::u16string PreviewFile() const { return TempFile(u"logoTemp.bmp"); }
};

// 5 x 3 pictures, file row 0 first.
const Pixel kPixels24[3][5] = {
    {{165, 77, 202}, {24, 37, 48}, {187, 29, 109}, {19, 44, 222}, {214, 35, 123}},
    {{46, 217, 30}, {63, 114, 31}, {203, 25, 113}, {23, 68, 148}, {214, 73, 60}},
    {{157, 92, 52}, {96, 190, 49}, {32, 30, 105}, {254, 218, 160}, {238, 232, 185}},
};
// Rows that are 5 pixels wide need 3 padding bytes to reach an 8-byte stride. The 24-bit rows
// reach a 16-byte stride with 1 padding byte.
const BYTE kLevels8[3][5] = {{153, 127, 92, 124, 41}, {153, 253, 175, 229, 147}, {37, 60, 214, 84, 175}};
// 10 x 3, a set bit being a white pixel.
const bool kBits1[3][10] = {
    {0, 1, 1, 0, 0, 1, 1, 1, 1, 1}, {0, 0, 1, 1, 0, 0, 1, 1, 1, 1}, {1, 0, 1, 1, 0, 0, 1, 0, 0, 1}};

Bytes Source24() {
  return Picture24(5, 3, [](int r, int i) { return kPixels24[r][i]; });
}
Bytes Source8() {
  return Picture8(5, 3, [](int r, int i) { return kLevels8[r][i]; });
}
// The palette is white then black: the gray conversion takes a set bit as white all the same.
Bytes Source1() {
  return Picture1(
      10, 3, [](int r, int i) { return kBits1[r][i]; }, Join({Colour(255, 255, 255), Colour(0, 0, 0)}));
}

// Gray rows of the 5 x 3 pictures, stride 8 with zero padding.
Bytes GrayRows(std::array<std::array<BYTE, 5>, 3> levels) {
  Bytes rows;
  for (const auto& row : levels) {
    rows.insert(rows.end(), row.begin(), row.end());
    rows.insert(rows.end(), 3, 0);
  }
  return rows;
}

struct GrayCase {
  int contrast, brightness;
  std::array<std::array<BYTE, 5>, 3> from24, from8;
  // A set bit comes out at setBit and a clear bit at clearBit, after the case's adjustment.
  BYTE setBit, clearBit;  // levels of the 1-bit picture
};

TEST_F(LogoPreviewTest, GrayPreviewOfEachDepth) {
  // With no adjustment, the 8-bit levels are unchanged and the 1-bit picture gives 255 and 0. The
  // first 24-bit pixel, 165, 77, 202, gives 124, the level that GrayLevel's weights give it.
  const GrayCase cases[] = {
      {0,
       0,
       {{{124, 38, 70, 94, 81}, {141, 83, 71, 86, 85}, {87, 137, 52, 204, 218}}},
       {{{153, 127, 92, 124, 41}, {153, 253, 175, 229, 147}, {37, 60, 214, 84, 175}}},
       255,
       0},
      {20,
       -10,
       {{{113, 12, 49, 79, 62}, {133, 64, 53, 69, 66}, {69, 128, 27, 206, 224}}},
       {{{147, 116, 75, 113, 14}, {147, 245, 173, 237, 140}, {10, 37, 220, 65, 173}}},
       245,
       0},
      {-30,
       15,
       {{{139, 74, 99, 116, 106}, {152, 108, 99, 111, 109}, {111, 149, 84, 201, 211}}},
       {{{162, 142, 115, 139, 76}, {162, 238, 178, 220, 157}, {73, 90, 208, 109, 178}}},
       240,
       45},
  };
  // A single buffer serves every conversion; each success overwrites it with the preview path.
  char preview[kLogoPathSize];
  for (const GrayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "contrast " << c.contrast << " brightness " << c.brightness);
    WriteBytes(TempFile(u"logo.bmp"), Source24());
    ASSERT_EQ(ConvertToGrayPreview24(SourcePath().c_str(), preview, c.contrast, c.brightness), kPreviewWritten);
    // The preview path is checked only after the 24-bit conversion, as the same source name gives
    // the same path.
    EXPECT_EQ(std::string(preview), Utf8(PreviewFile()));
    EXPECT_EQ(ReadBytes(PreviewFile()), GrayPreview(5, 3, GrayRows(c.from24)));

    WriteBytes(TempFile(u"logo.bmp"), Source8());
    ASSERT_EQ(ConvertToGrayPreview8(SourcePath().c_str(), preview, c.contrast, c.brightness), kPreviewWritten);
    EXPECT_EQ(ReadBytes(PreviewFile()), GrayPreview(5, 3, GrayRows(c.from8)));

    WriteBytes(TempFile(u"logo.bmp"), Source1());
    ASSERT_EQ(ConvertToGrayPreview1(SourcePath().c_str(), preview, c.contrast, c.brightness), kPreviewWritten);
    Bytes rows;
    for (const auto& row : kBits1) {
      // Each 1-bit row of 10 pixels becomes 10 levels plus 2 zero bytes, a 12-byte stride.
      for (const bool bit : row) rows.push_back(bit ? c.setBit : c.clearBit);
      rows.insert(rows.end(), 2, 0);
    }
    EXPECT_EQ(ReadBytes(PreviewFile()), GrayPreview(10, 3, rows));
  }
}

// 18 x 17 pictures: wider than two mono bytes, taller than the 16-row matrix.
BYTE Level(int r, int i, int channel) {
  // The cast wraps the sum to 0..255. The channel term shifts each channel by 71, so the three
  // channels of a 24-bit pixel differ.
  return static_cast<BYTE>(r * 37 + i * 59 + (r * i) % 11 * 13 + channel * 71);
}
Bytes Mono24() {
  return Picture24(18, 17, [](int r, int i) { return Pixel{Level(r, i, 0), Level(r, i, 1), Level(r, i, 2)}; });
}
Bytes Mono8() {
  return Picture8(18, 17, [](int r, int i) { return Level(r, i, 0); });
}

struct MonoCase {
  int method, contrast, brightness;
  // Hexadecimal, two digits per byte: 18 pixels take 3 bytes of a 4-byte row.
  const char* from24;  // 17 rows of 4 bytes
  const char* from8;
};

// Methods 0 to 3 are None, DitherM3, DitherM4 and ErrorDiffuse. Each runs with no adjustment, with
// contrast 35 and brightness -20, and with contrast -60 and brightness 25.
TEST_F(LogoPreviewTest, MonoPreviewByEachMethod) {
  const MonoCase cases[] = {
      {0, 0, 0,
       "533280006CD64000D8C4C000BB88C0009529400073358000663100007C7040000C7EC0009F6C000071C9C00099CCC000337980006F72000"
       "054574000CAD4C000BCC94000",
       "199CC000367B00006E5200005555400088CEC000B0C98000998CC00063B380007F700000407F40001C7C4000C666000099ACC000B5A9400"
       "02ABB800056B500004C364000"},
      {0, 35, -20,
       "733380006CD64000D8C4C000B988C000B529400073358000667300007C7040000CFEC0009FEC0000F1C9C00099CCC000337980006F72000"
       "0445740004AD6C000BCC94000",
       "199CC000367B00006E5200005555400088CEC000B0C98000998CC000639380007F700000407F40001C7C4000C666000099ACC000B5A9400"
       "02ABB8000563500004C364000"},
      {0, -60, 25,
       "533280006CD64000D8C4C000BB88C0009529400073358000663100007C7040000C7EC0009F6C000071C9C00099CCC000337980006F72000"
       "0545740004AD4C000BCC94000",
       "199CC000367B00006E5200005555400088CEC000B0C98000998CC00063B380007F700000407F40001C7C4000C666000099ACC000B5A9400"
       "02ABB800056B500004C364000"},
      {1, 0, 0,
       "FAAA800055544000BAEA800011114000AEAAC00055154000AEBB800054544000AEFEC00055440000B2AA800011554000ABEB80004554000"
       "0EEAA800041544000AEEAC000",
       "3AAEC00054794000AED2800055554000A8EEC00011C10000BBAEC00043110000FFFA800044554000ACBC800046644000ABACC0009581400"
       "02AAA800054150000ECBEC000"},
      {1, 35, -20,
       "FAAA800044544000BAAA800011004000AAAAC000511500002E3B800054504000ACFEC00055440000A2AA800011544000ABEB80004554000"
       "0AAAA000040540000AEE8C000",
       "3AACC000547900002ED2800055554000A8CE800010C10000BBAEC000431100007FBA000044554000ACBC8000466400008BACC0009581400"
       "02AAA800054150000CCBE4000"},
      {1, -60, 25,
       "FFFEC00055554000BAEA800051514000BEAFC00055554000AEBB800055554000AEFEC00055554000BBAB800051554000AFEB80005555400"
       "0AFBB800051554000AEEAC000",
       "BAAEC000545D4000AEFA800055554000AAEEC00055D54000BBAEC00055514000FFFE800055554000BEBE800055544000ABAEC00055D5400"
       "0AABB800055550000EEFEC000"},
      {2, 0, 0,
       "FAAA800055544000BAEA800011114000AEAAC00055154000AEBB800054544000AEFEC00055440000B2AA800011554000ABEB80004554000"
       "0AAAA800041544000AEEAC000",
       "3AAEC00054794000AED2800055554000A8EEC00011C10000BBAEC00043110000FFFA800044554000ACBC800046644000ABACC00095C1400"
       "02AAA800054150000ECBEC000"},
      {2, 35, -20,
       "FBBA800044D44000FAAA800011004000BAA9C00051150000663B800054504000ACFEC000DD440000B3AB800011444000ABFB80004554000"
       "04EFF400040540000AEE8C000",
       "3AACC000547900002ED2800055554000A8CEC00010C10000BBAEC000431100007FBA000044554000ACBC8000466600008BACC0009581400"
       "02AAA800054350000CCBE4000"},
      {2, -60, 25,
       "FEEEC00055554000BAAA800055554000EEAEC00055554000AABB800055554000EEFEC00055554000BBBB800055554000EEEEC0005555400"
       "0ABBB800055554000EEEAC000",
       "BAAEC000545D4000AEFA800055554000AAEEC00055D54000BBAEC00055514000FFFE800055554000BEBE800055554000ABAEC00055D5400"
       "0AABB800055550000EEFEC000"},
      {3, 0, 0,
       "533280006CD54000D8C54000AB38C00094A900006B278000567900006914C000967E80009B44000030D9C0009A8C800033798000AB56400"
       "0545540004B5480009EC94000",
       "198CC000767B00006E5680004555400098CEC000A2C900009DAEC00063D380007FB00000405F40008CFC4000D66600009984C000B5F9400"
       "02AAB800056B100004C364000"},
      {3, 35, -20,
       "5312800068D44000D4C4C0001B2A4000B029400057250000223900006C84C0008C7D0000A548800051C9C00098AC00003369C0000D32000"
       "0544640008AD2800035494000",
       "198CC000367B0000645200005555400088C6C000B2C80000998CC00043E380007712000040FB40001C5C4000C66600009984C00095A9400"
       "02ABA8000542500004C764000"},
      {3, -60, 25,
       "5BAAC000ECF6400059CDC000AD6A80005A9540006B6A8000D6DB40006A6D4000AEDAC000B36D000056CAC000AAF5400075ADC0005ED6000"
       "0A95AC000D6D54000AEAAC000",
       "5DAEC00066FB00006E924000B55D8000AAD6C000B3DB0000AEB6C00063AB80007F5A400089ED4000BD5AC000CEAE400099B4C000B5DB400"
       "06EBA800056AD80006CBB4000"},
  };
  char preview[kLogoPathSize];
  for (const MonoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << " contrast " << c.contrast << " brightness "
                                    << c.brightness);
    // The dispatch chooses the 24- or 8-bit path from the source file itself; the method number is
    // passed through unchanged.
    const auto method = static_cast<HalftoneMethod>(c.method);
    WriteBytes(TempFile(u"logo.bmp"), Mono24());
    ASSERT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, method, c.contrast, c.brightness), kPreviewWritten);
    EXPECT_EQ(std::string(preview), Utf8(PreviewFile()));
    // The expected rows use the same 24-bit and 8-bit methods, so the two depths' rows can be
    // compared with each other.
    EXPECT_EQ(ReadBytes(PreviewFile()), MonoPreview(18, 17, FromHex(c.from24)));

    WriteBytes(TempFile(u"logo.bmp"), Mono8());
    ASSERT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, method, c.contrast, c.brightness), kPreviewWritten);
    EXPECT_EQ(ReadBytes(PreviewFile()), MonoPreview(18, 17, FromHex(c.from8)));
  }
}

// Mono rows of a picture of one row, as a bit string: '1' white.
std::string WhiteBits(const Bytes& file, int width) {
  std::string bits;
  // The row starts at 62, and the leftmost pixel is the most significant bit of its byte.
  for (int i = 0; i < width; ++i) bits += (file[62 + i / 8] >> (7 - i % 8)) & 1 ? '1' : '0';
  return bits;
}

TEST_F(LogoPreviewTest, UniformPictureUnderNoneIsAllBlack) {
  WriteBytes(TempFile(u"logo.bmp"), Picture8(7, 2, [](int, int) { return BYTE{90}; }));
  char preview[kLogoPathSize];
  ASSERT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneNone, 0, 0), kPreviewWritten);
  // Every level equals the mean of 90, and a level equal to the threshold comes out black. The
  // 7-pixel rows fit one byte each within 4-byte strides, so the two rows take eight zero bytes.
  EXPECT_EQ(ReadBytes(PreviewFile()), MonoPreview(7, 2, Bytes(8, 0)));
}

// With a single row, all of the carry goes to the next pixel to the left.
TEST_F(LogoPreviewTest, ErrorDiffusionStartsAtTheBottomRightAndCarriesThreeEighths) {
  // Bottom row scanned right to left: 128 stays black and passes 48, so 128 + 48 turns white; and so on.
  WriteBytes(TempFile(u"logo.bmp"), Picture8(4, 1, [](int, int) { return BYTE{128}; }));
  char preview[kLogoPathSize];
  ASSERT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneErrorDiffuse, 0, 0), kPreviewWritten);
  // Right to left: 128 black (e 128, carry 48); 176 white (e -79, carry -29); 99 black (carry 37); 165 white.
  EXPECT_EQ(WhiteBits(ReadBytes(PreviewFile()), 4), "1010");
}

TEST_F(LogoPreviewTest, DitherM3DiffersBetweenDepthsExactlyWhereTheLevelMeetsTheMatrix) {
  // Each level is a multiple of 4 plus i % 4, so level / 4 runs across the 64 matrix levels while
  // the low bits vary along each row.
  const auto level = [](int r, int i) { return static_cast<BYTE>((r * 16 + i) * 4 % 256 + (i % 4)); };
  char preview[kLogoPathSize];
  WriteBytes(TempFile(u"logo.bmp"), Picture24(16, 8, [&](int r, int i) {
               // Equal channels make the 24-bit pixel's gray level the same as the 8-bit level, so
               // the two pictures differ only in depth.
               return Pixel{level(r, i), level(r, i), level(r, i)};
             }));
  ASSERT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneDitherM3, 0, 0), kPreviewWritten);
  const Bytes from24 = ReadBytes(PreviewFile());
  WriteBytes(TempFile(u"logo.bmp"), Picture8(16, 8, level));
  ASSERT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneDitherM3, 0, 0), kPreviewWritten);
  const Bytes from8 = ReadBytes(PreviewFile());
  ASSERT_EQ(from24.size(), from8.size());
  int differing = 0;
  for (int r = 0; r < 8; ++r) {
    for (int i = 0; i < 16; ++i) {
      // 16 pixels take 2 bytes of a 4-byte stride; the byte is i / 8 and the bit within it counts
      // from the top.
      const std::size_t at = 62 + static_cast<std::size_t>(r) * 4 + static_cast<std::size_t>(i / 8);
      const int mask = 0x80 >> (i % 8);
      const bool differs = (from24[at] & mask) != (from8[at] & mask);
      // A pixel comes out differently in the two depths exactly when its quarter level equals the
      // 8 × 8 matrix entry for its row and column.
      EXPECT_EQ(differs, level(r, i) / 4 == kDither8[r][i % 8]) << "row " << r << " column " << i;
      differing += differs;
    }
  }
  // Makes sure the equality case occurs at least once, so the test does not pass without comparing
  // anything.
  EXPECT_GT(differing, 0);
}

}  // namespace
}  // namespace imaging_testing
