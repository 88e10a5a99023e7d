// Rectangle arithmetic: SetRect, OffsetRect, InflateRect, PtInRect, IntersectRect, UnionRect and kin.
#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

// RECT has no operator==, so the four edges are compared one by one.
bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct TwoRectCase {
  const char* name;
  RECT a, b;
  BOOL intersects;
  RECT intersection;
  RECT union_rect;
};

TEST(RectTest, IntersectAndUnion) {
  // Right and bottom edges are exclusive, so rectangles that only touch do not intersect. In "one
  // empty", {3, 3, 3, 9} has zero width and adds nothing to the union.
  const TwoRectCase cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 15, 20}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 20}},
      {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}, {0, 0, 10, 10}},
      {"touching edges", {0, 0, 5, 5}, {5, 0, 9, 5}, FALSE, {0, 0, 0, 0}, {0, 0, 9, 5}},
      {"apart", {0, 0, 2, 2}, {4, 4, 6, 6}, FALSE, {0, 0, 0, 0}, {0, 0, 6, 6}},
      {"one empty", {3, 3, 3, 9}, {1, 1, 2, 2}, FALSE, {0, 0, 0, 0}, {1, 1, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Presetting r to -1 shows that IntersectRect writes zeros even when it returns FALSE.
    RECT r{-1, -1, -1, -1};
    EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.intersects);
    EXPECT_TRUE(same(r, c.intersection));
    EXPECT_TRUE(UnionRect(&r, &c.a, &c.b));
    EXPECT_TRUE(same(r, c.union_rect));
  }
}

TEST(RectTest, MovingGrowingAndTesting) {
  RECT r{};
  EXPECT_TRUE(SetRect(&r, 1, 2, 5, 7));
  EXPECT_TRUE(OffsetRect(&r, 10, -2));
  EXPECT_TRUE(same(r, RECT{11, 0, 15, 5}));
  // InflateRect moves each edge outward by dx and dy. {11, 0, 15, 5} grown by 1 and shrunk by 1
  // becomes {10, 1, 16, 4}.
  EXPECT_TRUE(InflateRect(&r, 1, -1));
  EXPECT_TRUE(same(r, RECT{10, 1, 16, 4}));
  // PtInRect includes the left and top edges but not the right and bottom ones, so (16, 1) and
  // (10, 4) fall outside.
  EXPECT_TRUE(PtInRect(&r, POINT{10, 1}));
  EXPECT_FALSE(PtInRect(&r, POINT{16, 1}));
  EXPECT_FALSE(PtInRect(&r, POINT{10, 4}));
  EXPECT_FALSE(IsRectEmpty(&r));
  RECT copy{};
  EXPECT_TRUE(CopyRect(&copy, &r));
  EXPECT_TRUE(EqualRect(&copy, &r));
  EXPECT_TRUE(SetRectEmpty(&copy));
  EXPECT_TRUE(IsRectEmpty(&copy));
  // A null rectangle pointer is refused with FALSE.
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
}

}  // namespace
}  // namespace vwin::gdi::testing
