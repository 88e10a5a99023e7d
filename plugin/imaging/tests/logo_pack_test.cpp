// Logo data in both printer formats, byte for byte, with the headers the download job sends.
#include "logo_pack.h"

#include <gtest/gtest.h>

#include <string>

#include "fileapi.h"
#include "handleapi.h"
#include "logo_test_pictures.h"

namespace imaging_testing {
namespace {

class LogoPackTest : public ImagingTest {
 protected:
  // Both helpers write the same logoTemp.bmp, so each call replaces the picture of the previous
  // one.
  BOOL PackMono(const Bytes& file, LogoData& logo) {
    WriteBytes(TempFile(u"logoTemp.bmp"), file);
    return PackMonoLogo(Utf8(TempFile(u"logoTemp.bmp")).c_str(), logo);
  }
  BOOL PackGray(const Bytes& file, LogoData& logo) {
    WriteBytes(TempFile(u"logoTemp.bmp"), file);
    // PackGrayLogo takes an open handle rather than a path, so the file is opened read-only here
    // and closed after packing. A failed open is recorded, but packing still runs on the invalid
    // handle.
    HANDLE handle = CreateFileA(Utf8(TempFile(u"logoTemp.bmp")).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    const BOOL packed = PackGrayLogo(handle, logo);
    CloseHandle(handle);
    return packed;
  }
};

// Index 0 black and index 1 white; kWhiteBlack reverses them, which makes a set bit black.
const Bytes kBlackWhite = Join({Colour(0, 0, 0), Colour(255, 255, 255)});
const Bytes kWhiteBlack = Join({Colour(255, 255, 255), Colour(0, 0, 0)});

TEST_F(LogoPackTest, MonoPreviewOfWidthTenGivesThirtyTwoColumnsFromTheTop) {
  // Set bits are white (a preview's palette); padding bits set. Dots: bottom row at columns 0 and 9,
  // middle row at column 4, top row at columns 1 to 9.
  const auto white = [](int r, int i) {
    // Row 0 is the file's first, bottom row. Here a false return, a clear bit, is black, which is
    // a dot.
    if (r == 0) return i != 0 && i != 9;
    if (r == 1) return i != 4;
    return i == 0;
  };
  LogoData logo;
  ASSERT_TRUE(PackMono(Picture1(10, 3, white, kBlackWhite), logo));
  // The header's width word is 4, so the band has 4 × 8 = 32 columns; the white padding bits leave
  // columns 10 to 31 blank. In each column, bit 2 holds the top row, bit 1 the middle row and bit
  // 0 the bottom row: column 4 gets 0x04 | 0x02 = 0x06, column 9 gets 0x04 | 0x01 = 0x05 and
  // column 0 gets only 0x01.
  Bytes columns(32, 0);  // one band: five blank dot rows, then the top, middle and bottom rows
  columns[0] = 0x01;
  for (int c = 1; c <= 9; ++c) columns[c] = 0x04;
  columns[4] |= 0x02;
  columns[9] |= 0x01;
  EXPECT_EQ(MonoLogoRecord(logo), Join({Bytes{0x04, 0x00, 0x01, 0x00}, columns}));
}

TEST_F(LogoPackTest, MonoSourceWhoseSetBitsAreDotsIsUsedAsItIs) {
  // Height 9: two bands, the first holding seven blank rows and the top row.
  const auto dot = [](int r, int i) { return r < 8 ? i == r : (i == 0 || i == 7); };
  const Bytes file = Picture1(
      8, 9, [&](int r, int i) { return i < 8 && dot(r, i); }, kWhiteBlack);
  Bytes withCleanPadding = file;
  // Pixel data starts at 62 (14 + 40 header bytes and two palette entries), and each 8-pixel row
  // fills one byte of a 4-byte stride. Clearing the other three bytes leaves the picture's own
  // eight columns as the only set bits.
  for (int r = 0; r < 9; ++r) std::fill_n(withCleanPadding.begin() + 62 + 4 * r + 1, 3, BYTE{0});
  LogoData logo;
  ASSERT_TRUE(PackMono(withCleanPadding, logo));
  // x is the source row stride in bytes (4); y counts 8-row bands, rounded up: 9 rows give 2.
  EXPECT_EQ(logo.x, 4u);
  EXPECT_EQ(logo.y, 2u);
  // Each column takes two consecutive bytes, the top band first. Rows 0..7 fill the second band,
  // with row r in bit r. The top row r = 8 sits in bit 0 of the first band at columns 0 and 7,
  // bytes 0 and 14.
  Bytes expected(64, 0);
  for (int c = 0; c < 8; ++c) expected[2 * c + 1] = static_cast<BYTE>(1 << c);
  expected[0] = 0x01;
  expected[14] = 0x01;
  EXPECT_EQ(logo.bytes, expected);
}

TEST_F(LogoPackTest, MonoRefusesOtherPalettesDepthsAndMissingFiles) {
  LogoData logo;
  const auto any = [](int, int) { return true; };
  // Both the palette that is off by one level and the one with a coloured entry are refused, so
  // each entry must be exactly black or exactly white.
  EXPECT_FALSE(PackMono(Picture1(8, 8, any, Join({Colour(0, 0, 0), Colour(255, 255, 254)})), logo));
  EXPECT_FALSE(PackMono(Picture1(8, 8, any, Join({Colour(0, 0, 255), Colour(255, 255, 255)})), logo));
  EXPECT_FALSE(PackMono(Picture8(8, 8, [](int, int) { return BYTE{0}; }), logo));
  Bytes truncated = Picture1(8, 8, any, kBlackWhite);
  truncated.pop_back();
  EXPECT_FALSE(PackMono(truncated, logo));
  EXPECT_FALSE(PackMonoLogo(Utf8(TempFile(u"absent.bmp")).c_str(), logo));
  // After these refusals, the last failed call has left logo.bytes empty.
  EXPECT_TRUE(logo.bytes.empty());
}

TEST_F(LogoPackTest, GrayPreviewBecomesFourPlanesPerRowFromTheTop) {
  // 5 x 3, stride 8: one byte per plane row; height 3 adds four zero plane rows (Y = 2).
  const BYTE levels[3][5] = {
      {0x10, 0x20, 0x30, 0x40, 0x50}, {0xF0, 0xE0, 0xD0, 0xC0, 0xB0}, {0x00, 0xFF, 0x80, 0x40, 0x1F}};
  LogoData logo;
  ASSERT_TRUE(PackGray(Picture8(
                           5, 3, [&](int r, int i) { return levels[r][i]; }, 0x00),
                       logo));
  // The top row's high nibbles 0, F, 8, 4, 1 are inverted to F, 0, 7, B, E. The most significant
  // plane takes bits 1, 0, 0, 1, 1 from the left pixel down, giving 0x98, and the next three
  // planes give 0xA8, 0xB8 and 0xB0. Three rows round up to Y = 2 pairs, so the fourth row's four
  // planes are zero.
  EXPECT_EQ(GrayLogoRecord(logo),
            Join({Bytes{0x01, 0x00, 0x01, 0x00, 0x02, 0x00}, Bytes{0x98, 0xA8, 0xB8, 0xB0, 0x00, 0x08, 0x30, 0x50, 0xF8,
                                                                   0xE0, 0x98, 0x50, 0x00, 0x00, 0x00, 0x00}}));
}

TEST_F(LogoPackTest, GrayRowOfHalfAByteEndsInAFourPixelByte) {
  // Width 4, stride 4: each plane row is the four pixels' bits in the top half, inverted.
  const BYTE levels[2][4] = {{0x10, 0x10, 0x10, 0x10}, {0x00, 0xFF, 0x80, 0x7F}};
  LogoData logo;
  ASSERT_TRUE(PackGray(Picture8(4, 2, [&](int r, int i) { return levels[r][i]; }), logo));
  // The top row's nibbles 0, F, 8, 7 invert to F, 0, 7, 8, so its planes are 0x90, 0xA0, 0xA0,
  // 0xA0. Each bottom pixel 0x10 inverts to E, which gives 0xF0 three times and then 0x00.
  EXPECT_EQ(GrayLogoRecord(logo),
            (Bytes{0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x90, 0xA0, 0xA0, 0xA0, 0xF0, 0xF0, 0xF0, 0x00}));
}

TEST_F(LogoPackTest, LogoSizes) {
  struct SizeCase {
    bool gray;
    LONG width, height;
    DWORD x, y;
  };
  // Mono x is the 1-bit row stride in bytes (200 pixels: 28) and mono y is rows / 8 rounded up
  // (100: 13). Gray x is width / 8 rounded up (100: 13) and gray y is rows / 2 rounded up (768:
  // 384).
  const SizeCase cases[] = {
      {false, 200, 100, 28, 13}, {false, 10, 8, 4, 1}, {false, 1024, 768, 128, 96},
      {true, 100, 50, 13, 25},   {true, 1, 1, 1, 1},   {true, 1024, 768, 128, 384},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.gray ? "gray " : "mono ") << c.width << " x " << c.height);
    LogoData logo;
    const BOOL packed = c.gray ? PackGray(Picture8(c.width, c.height, [](int, int) { return BYTE{7}; }), logo)
                               : PackMono(Picture1(
                                              c.width, c.height, [](int, int) { return false; }, kBlackWhite),
                                          logo);
    ASSERT_TRUE(packed);
    EXPECT_EQ(logo.x, c.x);
    EXPECT_EQ(logo.y, c.y);
    // Every logo holds x · y · 8 bytes, whatever its depth.
    EXPECT_EQ(logo.bytes.size(), static_cast<std::size_t>(c.x) * c.y * 8);
  }
}

TEST_F(LogoPackTest, GrayRefusesShortPixelData) {
  // Dropping the last byte leaves the final row one byte short of its stride.
  Bytes file = Picture8(5, 3, [](int, int) { return BYTE{9}; });
  file.pop_back();
  LogoData logo;
  EXPECT_FALSE(PackGray(file, logo));
  EXPECT_TRUE(logo.bytes.empty());
}

}  // namespace
}  // namespace imaging_testing
