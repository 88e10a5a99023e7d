// BitBlt and PatBlt: raster operations on small bitmaps, monochrome conversions, overlapping copies.
#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

class BlitTest : public GdiTest {};

constexpr COLORREF kSource = RGB(0xF0, 0x0F, 0x55);
constexpr COLORREF kDest = RGB(0xCC, 0xAA, 0x33);
constexpr COLORREF kPattern = RGB(0x0F, 0xF0, 0x99);
// Keeps inverted results within 24 bits, because ~ also sets the top byte of a COLORREF.
constexpr COLORREF kMask = 0xFFFFFF;

struct RopCase {
  const char* name;
  DWORD rop;
  COLORREF expected;
};

TEST_F(BlitTest, RasterOperationsCombineSourcePatternAndDestination) {
  // Each expected value applies the operation bitwise to the 24-bit colours: for example, SRCERASE
  // is source AND NOT destination, MERGEPAINT is NOT source OR destination, and MERGECOPY is
  // source AND the brush colour.
  const RopCase cases[] = {
      {"SRCCOPY", SRCCOPY, kSource},
      {"SRCAND", SRCAND, kSource & kDest},
      {"SRCPAINT", SRCPAINT, kSource | kDest},
      {"SRCINVERT", SRCINVERT, kSource ^ kDest},
      {"SRCERASE", SRCERASE, kSource & ~kDest & kMask},
      {"NOTSRCCOPY", NOTSRCCOPY, ~kSource & kMask},
      {"NOTSRCERASE", NOTSRCERASE, ~(kSource | kDest) & kMask},
      {"MERGECOPY", MERGECOPY, kSource & kPattern},
      {"MERGEPAINT", MERGEPAINT, (~kSource | kDest) & kMask},
      {"PATCOPY", PATCOPY, kPattern},
      {"PATINVERT", PATINVERT, kPattern ^ kDest},
      {"DSTINVERT", DSTINVERT, ~kDest & kMask},
      {"BLACKNESS", BLACKNESS, kBlack},
      {"WHITENESS", WHITENESS, kWhite},
  };
  // One source serves every case; only the destination and brush are made again for each case.
  Canvas source(2, 2, 24, kSource);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas dest(3, 3, 24, kDest);
    const HBRUSH brush = CreateSolidBrush(kPattern);
    const HGDIOBJ previous = SelectObject(dest.dc(), brush);
    SetLastError(kSentinel);
    // A 2 × 2 blit at (1, 1) covers (1, 1) to (2, 2) of the 3 × 3 destination, so (0, 0) must keep
    // kDest.
    EXPECT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop));
    // A successful blit leaves the last error unchanged.
    EXPECT_EQ(GetLastError(), kSentinel);
    EXPECT_EQ(dest.at(1, 1), c.expected);
    EXPECT_EQ(dest.at(2, 2), c.expected);
    EXPECT_EQ(dest.at(0, 0), kDest);
    SelectObject(dest.dc(), previous);
    DeleteObject(brush);
  }
}

TEST_F(BlitTest, OperationsWithoutASourceNeedNoSourceDeviceContext) {
  Canvas dest(2, 1, 24, kDest);
  // BLACKNESS reads no source, so a null source device context is accepted.
  EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(dest.at(0, 0), kBlack);
  SetLastError(kSentinel);
  EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  // An operation that reads the source fails without one, with ERROR_INVALID_HANDLE, and draws
  // nothing.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(dest.at(1, 0), kDest);
}

TEST_F(BlitTest, MonochromeSourcesTakeTheDestinationsTextAndBackgroundColours) {
  const BYTE rows[] = {0x80, 0x00};  // 2 x 1: set, clear
  const HBITMAP mono = CreateBitmap(2, 1, 1, 1, rows);
  const HDC mono_dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(mono_dc, mono);
  Canvas dest(2, 1, 24);
  SetTextColor(dest.dc(), RGB(255, 0, 0));
  SetBkColor(dest.dc(), RGB(0, 0, 255));
  EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 2, 1, mono_dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dest.at(0, 0), RGB(0, 0, 255));  // set bits take the background colour
  EXPECT_EQ(dest.at(1, 0), RGB(255, 0, 0));  // clear bits take the text colour
  SelectObject(mono_dc, previous);
  DeleteObject(mono);
  DeleteDC(mono_dc);
}

TEST_F(BlitTest, ColourToMonochromeMakesTheSourceBackgroundWhite) {
  Canvas source(3, 1, 24);
  SetPixel(source.dc(), 0, 0, RGB(10, 20, 30));
  SetPixel(source.dc(), 1, 0, RGB(250, 250, 250));
  SetPixel(source.dc(), 2, 0, kWhite);
  // The source's background colour decides which pixels turn white in the monochrome result.
  SetBkColor(source.dc(), RGB(10, 20, 30));
  const HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
  const HDC mono_dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(mono_dc, mono);
  EXPECT_TRUE(BitBlt(mono_dc, 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY));
  // Only an exact match of the source background becomes white; RGB(250, 250, 250), and even
  // white, become black.
  EXPECT_EQ(GetPixel(mono_dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mono_dc, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(mono_dc, 2, 0), kBlack);
  SelectObject(mono_dc, previous);
  DeleteObject(mono);
  DeleteDC(mono_dc);
}

TEST_F(BlitTest, OverlappingCopiesReadTheOriginalPixels) {
  Canvas canvas(4, 1, 24);
  const COLORREF colors[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
  for (int x = 0; x < 4; ++x) SetPixel(canvas.dc(), x, 0, colors[x]);
  // Copies pixels 0 to 2 onto pixels 1 to 3 of the same row, so the source and destination
  // overlap.
  EXPECT_TRUE(BitBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.at(0, 0), colors[0]);
  // Copying in place from left to right would spread colors[0] to (2, 0) and (3, 0) as well.
  EXPECT_EQ(canvas.at(1, 0), colors[0]);
  EXPECT_EQ(canvas.at(2, 0), colors[1]);
  EXPECT_EQ(canvas.at(3, 0), colors[2]);
}

TEST_F(BlitTest, BlitsAreClippedToBothBitmaps) {
  Canvas source(2, 2, 24, kSource);
  Canvas dest(3, 3, 24, kDest);
  // From source (1, 1) only one pixel remains, and from destination (2, 2) only one fits, so the 5
  // × 5 request writes a single pixel.
  EXPECT_TRUE(BitBlt(dest.dc(), 2, 2, 5, 5, source.dc(), 1, 1, SRCCOPY));
  EXPECT_EQ(dest.at(2, 2), kSource);
  EXPECT_EQ(dest.count(kSource), 1);
}

struct HatchCase {
  const char* name;
  int hatch;
  int mode;
  POINT origin;         // brush origin
  std::string picture;  // '#': hatch colour, '.': background colour, ' ': untouched
};

// Draws the canvas as text, one line per row ending in '\n', to compare with HatchCase::picture.
std::string picture_of(const Canvas& canvas, COLORREF hatch, COLORREF background) {
  std::string out;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const COLORREF c = canvas.at(x, y);
      out += c == hatch ? '#' : (c == background ? '.' : ' ');
    }
    out += '\n';
  }
  return out;
}

TEST_F(BlitTest, HatchBrushesPaintEightByEightPatterns) {
  // The brush origin shifts the 8 × 8 pattern, so each 4 × 4 canvas shows a different part of it.
  const HatchCase cases[] = {
      {"horizontal, opaque", HS_HORIZONTAL, OPAQUE, {4, 4}, "....\n....\n....\n####\n"},
      {"vertical, transparent", HS_VERTICAL, TRANSPARENT, {4, 4}, "   #\n   #\n   #\n   #\n"},
      {"forward diagonal", HS_FDIAGONAL, OPAQUE, {0, 0}, "#...\n.#..\n..#.\n...#\n"},
      {"backward diagonal", HS_BDIAGONAL, OPAQUE, {4, 0}, "...#\n..#.\n.#..\n#...\n"},
      {"cross", HS_CROSS, OPAQUE, {3, 3}, "..#.\n..#.\n####\n..#.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(4, 4, 24, kDest);
    const HBRUSH brush = CreateHatchBrush(c.hatch, RGB(255, 0, 0));
    const HGDIOBJ previous = SelectObject(canvas.dc(), brush);
    // In TRANSPARENT mode the gaps in the hatch are not painted and keep kDest, which picture_of
    // shows as ' '.
    SetBkMode(canvas.dc(), c.mode);
    // In OPAQUE mode the gaps take this background colour, green, shown as '.'.
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    SetBrushOrgEx(canvas.dc(), c.origin.x, c.origin.y, nullptr);
    EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 4, 4, PATCOPY));
    EXPECT_EQ(picture_of(canvas, RGB(255, 0, 0), RGB(0, 255, 0)), c.picture);
    SelectObject(canvas.dc(), previous);
    DeleteObject(brush);
  }
}

}  // namespace
}  // namespace vwin::gdi::testing
