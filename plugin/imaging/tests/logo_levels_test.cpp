// Level arithmetic: the worked levels, cases where the single and double precision steps decide the
// result, and the dither matrices.
#include "logo_levels.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(LogoLevels, ContrastAndBrightnessZeroKeepEveryLevel) {
  for (int v = 0; v < 256; ++v) EXPECT_EQ(AdjustLevel(v, 0, 0), v) << v;
}

struct LevelCase {
  int level, contrast, brightness, expected;
};

TEST(LogoLevels, AdjustLevelWorkedLevels) {
  const LevelCase cases[] = {
      {100, 100, 0, 0},    {101, 100, 0, 4},   {154, 100, 0, 250}, {155, 100, 0, 255}, {0, -100, 0, 100},
      {255, -100, 0, 155}, {255, 0, 100, 255}, {50, 0, -100, 0},   {0, 0, -1, 0},      {254, 0, 1, 255},
  };
  for (const LevelCase& c : cases) {
    EXPECT_EQ(AdjustLevel(c.level, c.contrast, c.brightness), c.expected)
        << c.level << " contrast " << c.contrast << " brightness " << c.brightness;
  }
}

// Each of these comes out one level apart when a step is computed in the other precision.
TEST(LogoLevels, AdjustLevelFollowsEachStepsPrecision) {
  const LevelCase cases[] = {
      // Negative contrast, single precision throughout (double gives one less, or one more at -12).
      {51, -20, 0, 63},
      {102, -20, 0, 106},
      {255, -28, 0, 227},
      {255, -12, 0, 242},
      // Positive contrast: step rounded to single, quotient in double (double or single throughout give 85).
      {86, 3, 0, 84},
      {169, 3, 0, 169},
      {54, 5, 0, 50},
      {201, 5, 0, 203},
  };
  for (const LevelCase& c : cases) {
    EXPECT_EQ(AdjustLevel(c.level, c.contrast, c.brightness), c.expected) << c.level << " contrast " << c.contrast;
  }
}

struct MeanCase {
  int level, contrast, brightness, mean, expected;
};

TEST(LogoLevels, AdjustAroundMean) {
  const MeanCase cases[] = {
      {128, 100, 0, 100, 255},                        // factor 11
      {102, 100, 0, 100, 122}, {0, -100, 0, 77, 77},  // factor 0: every level becomes the mean
      {255, -100, 7, 77, 84},  {10, -81, 0, 0, 1},    // single precision; double gives 0
      {7, -81, 0, 77, 70},                            // single precision; double gives 69
      {40, 0, -50, 60, 0},
  };
  for (const MeanCase& c : cases) {
    EXPECT_EQ(AdjustAroundMean(c.level, c.contrast, c.brightness, c.mean), c.expected)
        << c.level << " contrast " << c.contrast << " mean " << c.mean;
  }
}

TEST(LogoLevels, TablesHoldTheFunctionsResults) {
  for (const int contrast : {-100, -37, 0, 3, 100}) {
    const LevelTable adjusted = AdjustLevelTable(contrast, 9);
    const LevelTable around = AdjustAroundMeanTable(contrast, 9, 131);
    for (int v = 0; v < 256; ++v) {
      EXPECT_EQ(adjusted[v], AdjustLevel(v, contrast, 9));
      EXPECT_EQ(around[v], AdjustAroundMean(v, contrast, 9, 131));
    }
  }
}

TEST(LogoLevels, Dither16RowsAndLevels) {
  const std::array<BYTE, 16> row0 = {0, 128, 32, 160, 8, 136, 40, 168, 3, 131, 35, 163, 11, 139, 43, 171};
  const std::array<BYTE, 16> row8 = {2, 130, 34, 162, 10, 138, 42, 170, 1, 129, 33, 161, 9, 137, 41, 169};
  EXPECT_EQ(kDither16[0], row0);
  EXPECT_EQ(kDither16[8], row8);
  std::set<int> levels;
  for (const auto& row : kDither16) levels.insert(row.begin(), row.end());
  EXPECT_EQ(levels.size(), 256u);
}

TEST(LogoLevels, GrayLevelWeights) {
  EXPECT_EQ(GrayLevel(0, 255, 0), 149);
  EXPECT_EQ(GrayLevel(0, 0, 255), 76);
  EXPECT_EQ(GrayLevel(255, 0, 0), 29);
  EXPECT_EQ(GrayLevel(200, 200, 200), 200);
}

}  // namespace
