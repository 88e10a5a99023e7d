// Bitmaps and DIB sections: CreateBitmap, CreateCompatibleBitmap, CreateDIBSection, GetObject,
// GetPixel/SetPixel, GetDIBits and SetDIBits.
#include <cstring>

#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

class BitmapsTest : public GdiTest {};

// The expected shape of a device bitmap made by CreateBitmap.
struct BitmapShapeCase {
  const char* name;
  int width, height;
  UINT bits;
  LONG width_bytes;  // device bitmaps: rows padded to a WORD
  WORD bits_pixel;
};

TEST_F(BitmapsTest, DeviceBitmapsHaveWordAlignedRows) {
  // Row sizes: 9 pixels at 1 bit take 2 bytes; 17 pixels take 3 bytes, padded to 4; 3 pixels at 24
  // bits take 9 bytes, padded to 10; the unsupported 20-bit depth is raised to 24, so 2 pixels
  // take 6 bytes.
  const BitmapShapeCase cases[] = {
      {"monochrome 9 wide", 9, 3, 1, 2, 1}, {"monochrome 17 wide", 17, 2, 1, 4, 1},
      {"8 bits 3 wide", 3, 3, 8, 4, 8},     {"24 bits 3 wide", 3, 1, 24, 10, 24},
      {"32 bits 5 wide", 5, 2, 32, 20, 32}, {"20 bits round up to 24", 2, 2, 20, 6, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HBITMAP bitmap = CreateBitmap(c.width, c.height, 1, c.bits, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, c.height);
    EXPECT_EQ(bm.bmWidthBytes, c.width_bytes);
    EXPECT_EQ(bm.bmBitsPixel, c.bits_pixel);
    EXPECT_EQ(bm.bmPlanes, 1);
    // Device bitmaps give no pointer to their bits.
    EXPECT_EQ(bm.bmBits, nullptr);
    DIBSECTION section{};
    // Asking for a DIBSECTION still fills only the BITMAP part and returns its size.
    EXPECT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(BITMAP)));
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(BitmapsTest, ZeroSizedBitmapsAreTheOneByOneMonochromeBitmap) {
  const HBITMAP a = CreateBitmap(0, 5, 1, 32, nullptr);
  const HBITMAP b = CreateCompatibleBitmap(nullptr, 5, 0);
  // Both calls return one shared 1 × 1 monochrome bitmap instead of failing.
  EXPECT_EQ(a, b);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectW(a, sizeof(bm), &bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  SetLastError(kSentinel);
  // A negative size is an error, unlike a zero size.
  EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(BitmapsTest, CreateBitmapTakesInitialRowsTopDown) {
  const BYTE rows[] = {0xA0, 0x00, 0x50, 0x00};  // 4 x 2 monochrome: 1010 / 0101, WORD-padded
  const HBITMAP bitmap = CreateBitmap(4, 2, 1, 1, rows);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  // Set bits read as white, the second entry of the monochrome palette, and clear bits read as
  // black.
  EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(dc, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(dc, 0, 1), kBlack);
  EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(BitmapsTest, CompatibleBitmapsFollowTheDeviceContext) {
  const HDC fresh = CreateCompatibleDC(nullptr);  // holds the monochrome default bitmap
  Canvas canvas(4, 4, 24);
  struct {
    const char* name;
    HDC dc;
    WORD bits;
  } cases[] = {{"memory DC with its default bitmap", fresh, 1},
               {"24-bit DIB selected", canvas.dc(), 24},
               {"the screen", nullptr, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With no device context, the screen is used, so the bitmap gets 32 bits.
    const HBITMAP bitmap = CreateCompatibleBitmap(c.dc, 10, 10);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectW(bitmap, sizeof(bm), &bm));
    EXPECT_EQ(bm.bmBitsPixel, c.bits);
    DeleteObject(bitmap);
  }
  DeleteDC(fresh);
}

struct DibCase {
  const char* name;
  int bits;
  int height;  // negative: top-down
  LONG width_bytes;
};

TEST_F(BitmapsTest, DibSectionsExposeTheirBits) {
  // Row sizes for 5 pixels, padded to 4 bytes: 1 bit gives 4, 8 bits give 8, 24 bits give 15
  // padded to 16, and 32 bits give 20.
  const DibCase cases[] = {{"1 bit bottom-up", 1, 3, 4},
                           {"8 bits top-down", 8, -3, 8},
                           {"24 bits bottom-up", 24, 3, 16},
                           {"24 bits top-down", 24, -3, 16},
                           {"32 bits bottom-up", 32, 3, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RGBQUAD> palette;
    // RGBQUAD order is blue, green, red, reserved: entry 1 of the 1-bit palette is red, and entry
    // 1 of the 8-bit palette is blue.
    if (c.bits == 1) palette = {{0, 0, 0, 0}, {0, 0, 255, 0}};
    if (c.bits == 8) palette = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}};
    DibInfo info(5, c.height, c.bits, palette);
    void* bits = nullptr;
    SetLastError(kSentinel);
    const HBITMAP bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    // A successful call leaves the last error unchanged.
    EXPECT_EQ(GetLastError(), kSentinel);
    ASSERT_NE(bits, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(section.dsBm.bmBits, bits);
    EXPECT_EQ(section.dsBm.bmWidthBytes, c.width_bytes);
    // bmHeight is always positive; the row order is kept only in the sign of biHeight.
    EXPECT_EQ(section.dsBm.bmHeight, 3);
    EXPECT_EQ(section.dsBmih.biBitCount, c.bits);
    EXPECT_EQ(section.dsBmih.biHeight, c.height);
    EXPECT_EQ(section.dsBmih.biSizeImage, static_cast<DWORD>(c.width_bytes * 3));

    // Writing the first byte of memory sets the top row of a top-down DIB, the bottom row otherwise.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    // Sets pixel 0 of the first row in memory to index 1, or its blue byte to 0xFF; pixel 1 stays
    // zero, which is black in every case.
    static_cast<BYTE*>(bits)[0] = c.bits == 1 ? 0x80 : (c.bits == 8 ? 1 : 0xFF);
    // A bottom-up DIB with 3 rows stores row 2 first in memory.
    const int row = c.height < 0 ? 0 : 2;
    const COLORREF expected = c.bits == 1 ? RGB(255, 0, 0) : (c.bits == 8 ? RGB(0, 0, 255) : RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, row), expected);
    EXPECT_EQ(GetPixel(dc, 1, row), kBlack);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST_F(BitmapsTest, DibSectionArgumentsAreChecked) {
  struct {
    const char* name;
    int width, height, bits;
    UINT usage;
  } cases[] = {{"zero width", 0, 4, 24, DIB_RGB_COLORS},
               {"zero height", 4, 0, 24, DIB_RGB_COLORS},
               {"7 bits", 4, 4, 7, DIB_RGB_COLORS},
               {"palette indices", 4, 4, 8, DIB_PAL_COLORS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DibInfo info(c.width, c.height, c.bits);
    // Starting from a non-null value shows that a failing call clears the output pointer.
    void* bits = reinterpret_cast<void*>(1);
    SetLastError(kSentinel);
    // DIB_PAL_COLORS is refused in the same way as bad sizes and depths.
    EXPECT_EQ(CreateDIBSection(nullptr, info.get(), c.usage, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

struct PixelCase {
  const char* name;
  int bits;
  COLORREF set;
  COLORREF stored;  // the nearest colour the surface holds
};

TEST_F(BitmapsTest, SetPixelStoresTheNearestColour) {
  // The nearest colour has the least squared distance. Grey 110 is 100 + 0 + 100 = 200 away from
  // RGB(100, 110, 120). RGB(200, 200, 200) is 3 × 55² away from white but 3 × 200² away from
  // black.
  const PixelCase cases[] = {
      {"24 bits exact", 24, RGB(12, 34, 56), RGB(12, 34, 56)},
      {"32 bits exact", 32, RGB(200, 100, 50), RGB(200, 100, 50)},
      {"grey palette", 8, RGB(100, 110, 120), RGB(110, 110, 110)},
      {"black and white, light", 1, RGB(200, 200, 200), kWhite},
      {"black and white, dark", 1, RGB(60, 60, 60), kBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(4, 4, c.bits);
    EXPECT_EQ(SetPixel(canvas.dc(), 2, 1, c.set), c.stored);
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), c.stored);
    // x = 4 is one past the right edge of the 4-wide canvas; any call off the surface returns
    // CLR_INVALID.
    EXPECT_EQ(SetPixel(canvas.dc(), 4, 1, c.set), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), -1, 0), CLR_INVALID);
  }
}

TEST_F(BitmapsTest, GetDIBitsDescribesAndReadsOut) {
  Canvas canvas(3, 2, 32);
  SetPixel(canvas.dc(), 0, 0, RGB(1, 2, 3));
  SetPixel(canvas.dc(), 2, 1, RGB(4, 5, 6));
  // A zero bit count with null bits asks GetDIBits to describe the bitmap instead of copying it.
  DibInfo info(0, 0, 0);
  ASSERT_NE(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, nullptr, info.get(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.header.biWidth, 3);
  EXPECT_EQ(info.header.biHeight, 2);
  EXPECT_EQ(info.header.biBitCount, 32);
  // 3 pixels × 4 bytes × 2 rows = 24.
  EXPECT_EQ(info.header.biSizeImage, 24u);

  DibInfo want(3, 2, 24);  // bottom-up, rows of 9 bytes padded to 12
  std::vector<BYTE> out(24, 0xEE);
  EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, out.data(), want.get(), DIB_RGB_COLORS), 2);
  // Bottom-up output, so the bottom row y = 1 comes first. Each pixel is stored blue, green, red,
  // and the 3 padding bytes per row keep their 0xEE fill. Pixels not set read as white.
  const std::vector<BYTE> expected = {255, 255, 255, 255, 255, 255, 6,   5,   4,   0xEE, 0xEE, 0xEE,
                                      3,   2,   1,   255, 255, 255, 255, 255, 255, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(want.header.biSizeImage, 24u);
}

TEST_F(BitmapsTest, GetDIBitsGivesMonochromeBitmapsTheirPalette) {
  const BYTE rows[] = {0x40, 0x00};  // 2 x 1: black, white
  const HBITMAP bitmap = CreateBitmap(2, 1, 1, 1, rows);
  const HDC dc = CreateCompatibleDC(nullptr);
  DibInfo want(2, 1, 1);
  DWORD out = 0;
  // One scan line is copied.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 1, &out, want.get(), DIB_RGB_COLORS), 1);
  // The first byte comes back as 0x40: pixel 0 clear, pixel 1 set.
  EXPECT_EQ(out & 0xFF, 0x40u);
  // The colour table is filled with the monochrome palette, black then white.
  EXPECT_EQ(want.colors[0].rgbRed, 0);
  EXPECT_EQ(want.colors[1].rgbRed, 255);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(BitmapsTest, SetDIBitsWritesScanLinesFromTheBottom) {
  Canvas canvas(2, 3, 24);
  DibInfo info(2, 3, 24);
  const BYTE line[8] = {0, 0, 255, 0, 255, 0, 0, 0};  // red, green
  // Start scan 1 of a bottom-up 3-row DIB is the middle row, y = 1. Each line is 6 bytes of pixels
  // padded to 8, and the call reports 1 line written.
  EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 1, 1, line, info.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(canvas.at(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(1, 1), RGB(0, 255, 0));
  // The rows above and below stay white.
  EXPECT_EQ(canvas.at(0, 2), kWhite);
  EXPECT_EQ(canvas.at(0, 0), kWhite);
}

}  // namespace
}  // namespace vwin::gdi::testing
