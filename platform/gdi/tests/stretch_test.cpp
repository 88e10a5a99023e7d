// StretchBlt in each stretch mode, mirroring, and StretchDIBits.
#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

class StretchTest : public GdiTest {};

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
// These short names keep the case tables readable.
constexpr COLORREF K = kBlack, W = kWhite;

std::vector<COLORREF> row_of(const Canvas& canvas, int y) {
  std::vector<COLORREF> row;
  for (int x = 0; x < canvas.width(); ++x) row.push_back(canvas.at(x, y));
  return row;
}

std::vector<COLORREF> column_of(const Canvas& canvas, int x) {
  std::vector<COLORREF> column;
  for (int y = 0; y < canvas.height(); ++y) column.push_back(canvas.at(x, y));
  return column;
}

struct StretchCase {
  const char* name;
  int mode;
  std::vector<COLORREF> source;
  // A negative width is placed at the last destination column, so the mirrored row still covers
  // the whole canvas.
  int width;  // destination width; negative mirrors
  std::vector<COLORREF> expected;
};

TEST_F(StretchTest, RowsAreShrunkEnlargedAndMirroredByMode) {
  // Shrinking 4 columns to 2 merges pairs. COLORONCOLOR keeps columns 0 and 2, BLACKONWHITE ANDs
  // each pair, WHITEONBLACK ORs them, and HALFTONE averages them: (255 + 0) / 2 = 127. Going 6 to
  // 3 keeps columns 0, 2 and 4. Going 2 to 3 maps destination x to source x * 2 / 3, which gives
  // 0, 0, 1.
  const StretchCase cases[] = {
      {"drop columns", COLORONCOLOR, {W, K, W, W}, 2, {W, W}},
      {"AND columns keeps black", BLACKONWHITE, {W, K, W, W}, 2, {K, W}},
      {"OR columns keeps white", WHITEONBLACK, {K, W, K, K}, 2, {W, K}},
      {"halftone averages", HALFTONE, {W, K, kRed, kRed}, 2, {RGB(127, 127, 127), kRed}},
      {"drop every other of three", COLORONCOLOR, {kRed, kGreen, kBlue, K, W, kRed}, 3, {kRed, kBlue, W}},
      {"enlarge repeats, colour mode", COLORONCOLOR, {kRed, kBlue}, 4, {kRed, kRed, kBlue, kBlue}},
      {"enlarge repeats, AND mode", BLACKONWHITE, {kRed, kBlue}, 4, {kRed, kRed, kBlue, kBlue}},
      {"enlarge by one and a half", COLORONCOLOR, {kRed, kGreen}, 3, {kRed, kRed, kGreen}},
      {"same size copies", HALFTONE, {kRed, kGreen, kBlue}, 3, {kRed, kGreen, kBlue}},
      {"mirror", COLORONCOLOR, {kRed, kGreen, kBlue, K}, -4, {K, kBlue, kGreen, kRed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int source_width = static_cast<int>(c.source.size());
    Canvas source(source_width, 1, 24);
    for (int x = 0; x < source_width; ++x) SetPixel(source.dc(), x, 0, c.source[static_cast<std::size_t>(x)]);
    const int width = std::abs(c.width);
    Canvas dest(width, 1, 24);
    // A fresh canvas starts in BLACKONWHITE, so that is the mode returned.
    EXPECT_EQ(SetStretchBltMode(dest.dc(), c.mode), BLACKONWHITE);
    const int x = c.width < 0 ? width - 1 : 0;
    SetLastError(kSentinel);
    EXPECT_TRUE(StretchBlt(dest.dc(), x, 0, c.width, 1, source.dc(), 0, 0, source_width, 1, SRCCOPY));
    EXPECT_EQ(GetLastError(), kSentinel);
    EXPECT_EQ(row_of(dest, 0), c.expected);
  }
}

TEST_F(StretchTest, ColumnsShrinkTheSameWayAsRows) {
  Canvas source(1, 4, 24);
  const COLORREF column[] = {W, W, W, K};
  for (int y = 0; y < 4; ++y) SetPixel(source.dc(), 0, y, column[y]);
  for (int mode : {COLORONCOLOR, BLACKONWHITE}) {
    SCOPED_TRACE(mode);
    Canvas dest(1, 2, 24);
    SetStretchBltMode(dest.dc(), mode);
    EXPECT_TRUE(StretchBlt(dest.dc(), 0, 0, 1, 2, source.dc(), 0, 0, 1, 4, SRCCOPY));
    // Rows 2 and 3 (white and black) merge into the second destination row. AND keeps the black
    // there, while COLORONCOLOR keeps row 2 and shows white.
    EXPECT_EQ(column_of(dest, 0), (std::vector<COLORREF>{W, mode == BLACKONWHITE ? K : W}));
  }
}

// Shrinking 30 rows to 10 merges rows 12 to 14 into row 4. AND keeps the line at y = 13 across all
// 10 columns. COLORONCOLOR keeps only rows 0, 3, ... 12, 15, ..., so row 13 is dropped entirely.
TEST_F(StretchTest, ThinBlackLinesSurviveShrinkingInBlackOnWhiteMode) {
  Canvas source(30, 30, 24);
  MoveToEx(source.dc(), 0, 13, nullptr);
  LineTo(source.dc(), 30, 13);
  Canvas and_dest(10, 10, 24), drop_dest(10, 10, 24);
  SetStretchBltMode(and_dest.dc(), BLACKONWHITE);
  SetStretchBltMode(drop_dest.dc(), COLORONCOLOR);
  StretchBlt(and_dest.dc(), 0, 0, 10, 10, source.dc(), 0, 0, 30, 30, SRCCOPY);
  StretchBlt(drop_dest.dc(), 0, 0, 10, 10, source.dc(), 0, 0, 30, 30, SRCCOPY);
  EXPECT_EQ(and_dest.count(K), 10);
  EXPECT_EQ(drop_dest.count(K), 0);
}

TEST_F(StretchTest, ZeroSizedSourceIsRefused) {
  Canvas source(2, 2, 24), dest(2, 2, 24);
  SetLastError(kSentinel);
  // A source width of 0 is refused with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 0, 2, SRCCOPY));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(StretchTest, StretchDIBitsMeasuresBottomUpSourcesFromTheBottom) {
  DibInfo info(2, 2, 24);                                // bottom-up: first row in memory is the bottom one
  // Each 2-pixel row takes 6 bytes of blue-green-red, padded to 8 so rows start on 4-byte
  // boundaries, for 16 bytes in all.
  const BYTE bits[16] = {0,   0, 255, 0, 255, 0, 0, 0,   // bottom: red, green
                         255, 0, 0,   0, 0,   0, 0, 0};  // top: blue, black
  Canvas dest(4, 4, 24);
  SetStretchBltMode(dest.dc(), COLORONCOLOR);
  // StretchDIBits returns the number of source scan lines it used: 2 here and 1 below.
  EXPECT_EQ(StretchDIBits(dest.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, info.get(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(dest.at(0, 0), kBlue);
  EXPECT_EQ(dest.at(3, 0), K);
  EXPECT_EQ(dest.at(1, 3), kRed);
  EXPECT_EQ(dest.at(2, 3), kGreen);
  Canvas bottom_row(2, 1, 24);
  // In a bottom-up DIB, a source y of 0 with height 1 picks the bottom row in memory, which is red
  // and green.
  EXPECT_EQ(StretchDIBits(bottom_row.dc(), 0, 0, 2, 1, 0, 0, 2, 1, bits, info.get(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(row_of(bottom_row, 0), (std::vector<COLORREF>{kRed, kGreen}));
  SetLastError(kSentinel);
  // DIB_PAL_COLORS with this 24-bit header is refused: 0 scan lines and ERROR_INVALID_PARAMETER.
  EXPECT_EQ(StretchDIBits(dest.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, info.get(), DIB_PAL_COLORS, SRCCOPY), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace vwin::gdi::testing
