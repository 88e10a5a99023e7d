// Device contexts on a surface owned elsewhere (how windows are painted): origin, clipping, and the
// bitmap that cannot be selected into them.
#include "gdi/surface_dc.h"

#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

class SurfaceDcTest : public GdiTest {
 protected:
  // The fixture's surface is 8 by 6 pixels, and pixel() reads it directly, so each test sees what
  // drawing through a device context actually left on the surface.
  SurfaceDcTest() {
    SurfaceFormat format;
    format.width = 8;
    format.height = 6;
    surface_ = Surface::create(format);
  }

  COLORREF pixel(int x, int y) const { return surface_->color_of(surface_->pixel(x, y)); }

  std::shared_ptr<Surface> surface_;
};

TEST_F(SurfaceDcTest, DrawingIsOffsetByTheOriginAndClipped) {
  // Origin (2, 1) maps logical (0, 0) to surface (2, 1), while the clip {1, 1, 5, 4} is in surface
  // pixels, as the loop below checks it against raw surface coordinates.
  const HDC dc = create_surface_dc(surface_, POINT{2, 1}, RECT{1, 1, 5, 4});
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), DWORD{OBJ_DC});
  RECT all{-10, -10, 100, 100};
  const HBRUSH gray = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  EXPECT_EQ(FillRect(dc, &all, gray), 1);
  int painted = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
      EXPECT_EQ(pixel(x, y), inside ? RGB(128, 128, 128) : kBlack) << x << "," << y;
      painted += inside;
    }
  }
  // Columns 1 to 4 times rows 1 to 3 give 12 painted pixels; everything else stays black although
  // the fill rectangle covered far more than the surface.
  EXPECT_EQ(painted, 12);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
  // Logical (0, 0) lands at surface (2, 1), which is inside the clip, so the write shows there.
  EXPECT_EQ(pixel(2, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, -2, -1), CLR_INVALID);  // surface (0, 0) lies outside the clip
  EXPECT_EQ(dc_surface(dc), surface_);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(SurfaceDcTest, BitmapsCannotBeSelectedButBlitFromMemory) {
  const HDC dc = create_surface_dc(surface_, POINT{0, 0}, RECT{0, 0, 8, 6});
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectW(bitmap, sizeof(bm), &bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // Selecting a bitmap into a context on a surface fails with nullptr; drawing from a bitmap goes
  // through a memory context and BitBlt instead.
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  SetPixel(memory, 1, 1, RGB(0, 200, 0));
  // The 2 by 2 copy covers surface (6, 4) to (7, 5), the bottom-right corner, so memory pixel (1,
  // 1) becomes surface pixel (7, 5).
  EXPECT_TRUE(BitBlt(dc, 6, 4, 2, 2, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(pixel(7, 5), RGB(0, 200, 0));
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(SurfaceDcTest, ASurfaceCanBeWrappedAsABitmap) {
  // The bitmap shares the surface's pixels, so drawing into a memory context holding it writes
  // straight onto the surface, as the check at (3, 3) shows.
  const HBITMAP bitmap = create_bitmap_on_surface(surface_);
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  SetPixel(memory, 3, 3, RGB(9, 9, 9));
  EXPECT_EQ(pixel(3, 3), RGB(9, 9, 9));
  EXPECT_EQ(bitmap_surface(bitmap), surface_);
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace vwin::gdi::testing
