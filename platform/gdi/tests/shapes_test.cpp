// Lines and shapes: MoveToEx/LineTo, Polyline, Rectangle, Ellipse, FillRect, FrameRect, pens and brushes.
#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

class ShapesTest : public GdiTest {};

// Selects an object for the scope and deletes it afterwards.
class Use {
 public:
  // previous_ is taken when the object is selected. The destructor selects it back first, so the
  // object is no longer in use when it is deleted.
  Use(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  ~Use() {
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
};

struct LineCase {
  const char* name;
  int style;
  int width;
  POINT from, to;
  std::string picture;
};

TEST_F(ShapesTest, LinesLeaveOutTheirLastPoint) {
  // A thin line draws its start point but not its end point, in either direction: (1, 1) to (5, 1)
  // covers x = 1 to 4. The 3-wide pen from (2, 1) to (4, 1) spreads one pixel beyond both points
  // on every row, giving x = 1 to 5.
  const LineCase cases[] = {
      {"horizontal", PS_SOLID, 1, {1, 1}, {5, 1}, "......\n.####.\n......\n"},
      {"backwards", PS_SOLID, 1, {4, 1}, {0, 1}, "......\n.####.\n......\n"},
      {"diagonal", PS_SOLID, 1, {0, 0}, {3, 3}, "#.....\n.#....\n..#...\n"},
      {"null pen", PS_NULL, 1, {0, 1}, {6, 1}, "......\n......\n......\n"},
      {"wide pen, round ends", PS_SOLID, 3, {2, 1}, {4, 1}, ".#####\n.#####\n.#####\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(6, 3);
    Use pen(canvas.dc(), CreatePen(c.style, c.width, kBlack));
    // Presetting to -1 checks that MoveToEx really reports the fresh DC's position, whose x is 0.
    POINT previous{-1, -1};
    EXPECT_TRUE(MoveToEx(canvas.dc(), c.from.x, c.from.y, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
    EXPECT_EQ(canvas.picture(), c.picture);
    POINT position{};
    // The current position moves to the end point even though that pixel is not drawn.
    GetCurrentPositionEx(canvas.dc(), &position);
    EXPECT_EQ(position.x, c.to.x);
  }
}

// PS_DOT draws runs of 3 on and 3 off. In OPAQUE mode the gaps take the white background colour;
// in TRANSPARENT mode they keep the blue fill. picture marks only black, so it looks the same in
// both modes.
TEST_F(ShapesTest, DottedPenGapsFollowTheBackgroundMode) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode);
    Canvas canvas(12, 1, 24, RGB(0, 0, 255));
    Use pen(canvas.dc(), CreatePen(PS_DOT, 1, kBlack));
    SetBkMode(canvas.dc(), mode);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 12, 0);
    EXPECT_EQ(canvas.picture(), "###...###...\n");
    EXPECT_EQ(canvas.at(4, 0), mode == OPAQUE ? kWhite : RGB(0, 0, 255));
  }
}

TEST_F(ShapesTest, PolylineJoinsThePoints) {
  Canvas canvas(5, 4);
  const POINT points[] = {{0, 0}, {4, 0}, {4, 3}};
  EXPECT_TRUE(Polyline(canvas.dc(), points, 3));
  // Each segment leaves out its end point, but the next segment starts there. Only the last point,
  // (4, 3), stays blank.
  EXPECT_EQ(canvas.picture(), "#####\n....#\n....#\n.....\n");
  SetLastError(kSentinel);
  // Fewer than two points are refused with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(Polyline(canvas.dc(), points, 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ShapesTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Canvas canvas(6, 5);
  Use brush(canvas.dc(), CreateSolidBrush(RGB(255, 0, 0)));
  EXPECT_TRUE(Rectangle(canvas.dc(), 1, 1, 5, 5));
  // The default black pen outlines x and y from 1 to 4, and the red brush fills the 2 by 2
  // interior, hence a count of 4.
  EXPECT_EQ(canvas.picture(), "......\n.####.\n.#..#.\n.#..#.\n.####.\n");
  EXPECT_EQ(canvas.count(RGB(255, 0, 0)), 4);
  EXPECT_EQ(canvas.at(2, 2), RGB(255, 0, 0));
}

TEST_F(ShapesTest, RectangleWithoutPenFillsOnePixelLess) {
  Canvas canvas(6, 5);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(Rectangle(canvas.dc(), 1, 1, 5, 5));
  // With no pen, the fill stops one pixel short of right and bottom: it covers 1 to 3, not the 1
  // to 4 an outline would reach.
  EXPECT_EQ(canvas.picture(), "......\n.###..\n.###..\n.###..\n......\n");
}

TEST_F(ShapesTest, EllipseStaysInsideItsRectangle) {
  Canvas canvas(20, 12);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(Ellipse(canvas.dc(), 2, 1, 18, 11));
  // The ellipse's ink box equals the rectangle passed in, with right and bottom exclusive.
  const RECT ink = canvas.ink();
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 1);
  EXPECT_EQ(ink.right, 18);
  EXPECT_EQ(ink.bottom, 11);
  EXPECT_EQ(canvas.at(2, 1), kWhite);  // the corners stay outside
  EXPECT_EQ(canvas.at(17, 10), kWhite);
  EXPECT_EQ(canvas.at(10, 6), kBlack);
}

TEST_F(ShapesTest, FillAndFrameUseTheBrushOnly) {
  Canvas canvas(6, 5);
  // A null pen shows that FrameRect and FillRect paint with the given brush alone.
  Use pen(canvas.dc(), CreatePen(PS_NULL, 0, 0));
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT rect{1, 1, 5, 4};
  EXPECT_EQ(FrameRect(canvas.dc(), &rect, black), 1);
  EXPECT_EQ(canvas.picture(), "......\n.####.\n.#..#.\n.####.\n......\n");
  EXPECT_EQ(FillRect(canvas.dc(), &rect, black), 1);
  EXPECT_EQ(canvas.picture(), "......\n.####.\n.####.\n.####.\n......\n");
}

TEST_F(ShapesTest, SystemColourIndexPlusOneIsABrush) {
  Canvas canvas(2, 2);
  RECT rect{0, 0, 2, 2};
  // A system colour index plus one, cast to a brush, is accepted as that colour. An unknown handle
  // makes FillRect return 0.
  EXPECT_EQ(FillRect(canvas.dc(), &rect, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), 1);
  EXPECT_EQ(canvas.at(1, 1), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(FillRect(canvas.dc(), &rect, GetSysColorBrush(COLOR_HIGHLIGHT)), 1);
  EXPECT_EQ(canvas.at(0, 0), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(FillRect(canvas.dc(), &rect, reinterpret_cast<HBRUSH>(0x7777)), 0);
}

struct SysColorCase {
  int index;
  COLORREF color;
};

TEST_F(ShapesTest, ClassicSystemColours) {
  const SysColorCase cases[] = {{COLOR_BTNFACE, RGB(212, 208, 200)},   {COLOR_WINDOW, RGB(255, 255, 255)},
                                {COLOR_WINDOWTEXT, RGB(0, 0, 0)},      {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
                                {COLOR_BTNSHADOW, RGB(128, 128, 128)}, {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
                                {COLOR_INFOBK, RGB(255, 255, 225)},    {COLOR_GRAYTEXT, RGB(128, 128, 128)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(GetSysColor(c.index), c.color);
    LOGBRUSH log{};
    // Each system colour brush must carry exactly the colour GetSysColor reports. Index 99 gives a
    // null brush and colour 0.
    EXPECT_TRUE(GetObjectW(GetSysColorBrush(c.index), sizeof(log), &log));
    EXPECT_EQ(log.lbColor, c.color);
  }
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  EXPECT_EQ(GetSysColor(99), 0u);
}

TEST_F(ShapesTest, XorPenInvertsTwiceBackToTheOriginal) {
  Canvas canvas(4, 1, 24, RGB(10, 20, 30));
  Use pen(canvas.dc(), CreatePen(PS_SOLID, 1, kWhite));
  SetROP2(canvas.dc(), R2_XORPEN);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 4, 0);
  // XOR with white inverts each channel: 255 - 10 = 245, 255 - 20 = 235 and 255 - 30 = 225. A
  // second pass restores the original.
  EXPECT_EQ(canvas.at(1, 0), RGB(245, 235, 225));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 4, 0);
  EXPECT_EQ(canvas.at(1, 0), RGB(10, 20, 30));
}

TEST_F(ShapesTest, ViewportOriginMovesDrawing) {
  Canvas canvas(4, 4);
  POINT previous{-1, -1};
  // With the origin at (2, 1), logical (0, 0) is device (2, 1). at() also goes through the DC, so
  // (-2, -1) reads device (0, 0), which is still white.
  EXPECT_TRUE(SetViewportOrgEx(canvas.dc(), 2, 1, &previous));
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, kBlack), kBlack);
  EXPECT_EQ(canvas.at(0, 0), kBlack);
  EXPECT_EQ(canvas.at(-2, -1), kWhite);
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  EXPECT_EQ(canvas.at(2, 1), kBlack);
}

}  // namespace
}  // namespace vwin::gdi::testing
