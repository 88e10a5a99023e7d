// PlaceWatermark: the cells of the nine grid positions and of tiling.
#include "imaging/watermark_placement.h"

#include <gtest/gtest.h>

// Found by argument-dependent lookup, in the cell's namespace.
static void PrintTo(const WatermarkCell& c, std::ostream* os) {
  *os << "{" << c.target.x << "," << c.target.y << " " << c.target.width << "x" << c.target.height << " <- "
      << c.source.x << "," << c.source.y << " " << c.source.width << "x" << c.source.height << "}";
}

namespace imaging_testing {
namespace {

WatermarkCell Cell(PixelRect target, PixelRect source) {
  return WatermarkCell{target, source};
}

struct GridCase {
  const char* name;
  SIZE bitmap;
  int position, size;
  std::vector<WatermarkCell> expected;
};

// Area 200 x 150. A 100 x 50 bitmap at 50 % is a 100 x 50 cell; a 100 x 400 bitmap at 100 % fills the area
// and shows 75 of its rows, taken like the cell from the top, middle or bottom.
TEST(WatermarkPlacementTest, GridPositions) {
  const SIZE wide{100, 50}, tall{100, 400};
  const PixelRect whole{0, 0, 100, 50};
  const GridCase cases[] = {
      {"left-top", wide, 0, 50, {Cell({0, 0, 100, 50}, whole)}},
      {"center-top", wide, 1, 50, {Cell({50, 0, 100, 50}, whole)}},
      {"right-top", wide, 2, 50, {Cell({100, 0, 100, 50}, whole)}},
      {"left-middle", wide, 3, 50, {Cell({0, 50, 100, 50}, whole)}},
      {"center-middle", wide, 4, 50, {Cell({50, 50, 100, 50}, whole)}},
      {"right-middle", wide, 5, 50, {Cell({100, 50, 100, 50}, whole)}},
      {"left-bottom", wide, 6, 50, {Cell({0, 100, 100, 50}, whole)}},
      {"center-bottom", wide, 7, 50, {Cell({50, 100, 100, 50}, whole)}},
      {"right-bottom", wide, 8, 50, {Cell({100, 100, 100, 50}, whole)}},
      {"odd remainder halves down", wide, 4, 33, {Cell({67, 58, 66, 33}, whole)}},
      {"tall, top rows", tall, 1, 100, {Cell({0, 0, 200, 150}, {0, 0, 100, 75})}},
      {"tall, middle rows", tall, 4, 100, {Cell({0, 0, 200, 150}, {0, 162, 100, 75})}},
      {"tall, bottom rows", tall, 7, 100, {Cell({0, 0, 200, 150}, {0, 325, 100, 75})}},
      {"size above 100 taken as 100", wide, 0, 150, {Cell({0, 0, 200, 100}, whole)}},
      {"size 0 shows nothing", wide, 4, 0, {}},
      {"negative size shows nothing", wide, 4, -5, {}},
      {"position 10 shows nothing", wide, 10, 50, {}},
      {"position -1 shows nothing", wide, -1, 50, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceWatermark(SIZE{200, 150}, c.bitmap, c.position, c.size), c.expected);
  }
}

TEST(WatermarkPlacementTest, EmptyOrHugeAreaOrBitmapShowsNothing) {
  for (const auto& [area, bitmap] : {std::pair{SIZE{0, 150}, SIZE{10, 10}},
                                     {SIZE{200, 0}, SIZE{10, 10}},
                                     {SIZE{200, 150}, SIZE{0, 10}},
                                     {SIZE{200, 150}, SIZE{10, 0}},
                                     {SIZE{200, 150}, SIZE{1 << 21, 10}},
                                     {SIZE{200, 1 << 21}, SIZE{10, 10}}}) {
    EXPECT_TRUE(PlaceWatermark(area, bitmap, 4, 50).empty());
    EXPECT_TRUE(PlaceWatermark(area, bitmap, kWatermarkTiled, 50).empty());
  }
}

TEST(WatermarkPlacementTest, ScaleIsRaisedTo20ForTiledOnly) {
  EXPECT_EQ(WatermarkScale(kWatermarkTiled, 10), 20);
  EXPECT_EQ(WatermarkScale(kWatermarkTiled, 35), 35);
  EXPECT_EQ(WatermarkScale(4, 10), 10);
  EXPECT_EQ(WatermarkScale(4, 101), 100);
  EXPECT_EQ(WatermarkScale(kWatermarkTiled, -3), 20);
}

// Area 100 x 70, a 300 x 300 bitmap at 30 %: three columns of 30 pixels, two whole 30-pixel cells and one
// cell of 10 pixels showing 100 rows each; the 10-pixel strip on the right shows 100 of the 300 columns.
TEST(WatermarkPlacementTest, TiledColumnsPartialCellsAndStrip) {
  const PixelRect whole{0, 0, 300, 300}, third{0, 0, 300, 100};
  const PixelRect stripWhole{0, 0, 100, 300}, stripThird{0, 0, 100, 100};
  std::vector<WatermarkCell> expected;
  for (int x : {0, 30, 60}) {
    expected.push_back(Cell({x, 0, 30, 30}, whole));
    expected.push_back(Cell({x, 30, 30, 30}, whole));
    expected.push_back(Cell({x, 60, 30, 10}, third));
  }
  expected.push_back(Cell({90, 0, 10, 30}, stripWhole));
  expected.push_back(Cell({90, 30, 10, 30}, stripWhole));
  expected.push_back(Cell({90, 60, 10, 10}, stripThird));
  EXPECT_EQ(PlaceWatermark(SIZE{100, 70}, SIZE{300, 300}, kWatermarkTiled, 30), expected);
}

// Size 10 tiles at 20 %: five 20-pixel columns, three whole cells and a 10-pixel cell of 150 rows, no strip.
TEST(WatermarkPlacementTest, TiledBelowTwentyTilesAtTwenty) {
  const auto cells = PlaceWatermark(SIZE{100, 70}, SIZE{300, 300}, kWatermarkTiled, 10);
  ASSERT_EQ(cells.size(), 20u);
  EXPECT_EQ(cells[3], Cell({0, 60, 20, 10}, {0, 0, 300, 150}));
  EXPECT_EQ(cells[19], Cell({80, 60, 20, 10}, {0, 0, 300, 150}));
}

// Columns start at column x W x s / 100, so with widths that do not divide evenly they may overlap by a
// pixel, but no cell ever leaves the area.
TEST(WatermarkPlacementTest, TiledCellsStayInsideTheArea) {
  for (const SIZE area : {SIZE{97, 41}, SIZE{215, 70}, SIZE{100, 100}, SIZE{333, 17}}) {
    for (int size = 0; size <= 100; ++size) {
      for (const WatermarkCell& cell : PlaceWatermark(area, SIZE{123, 45}, kWatermarkTiled, size)) {
        SCOPED_TRACE(::testing::Message() << area.cx << "x" << area.cy << " at " << size << "%");
        EXPECT_GE(cell.target.x, 0);
        EXPECT_GE(cell.target.y, 0);
        EXPECT_LE(cell.target.x + cell.target.width, area.cx);
        EXPECT_LE(cell.target.y + cell.target.height, area.cy);
        EXPECT_LE(cell.source.x + cell.source.width, 123);
        EXPECT_LE(cell.source.y + cell.source.height, 45);
      }
    }
  }
}

}  // namespace
}  // namespace imaging_testing
