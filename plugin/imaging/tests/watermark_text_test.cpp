// The text watermark: its font, where its baseline starts, and the rendering turned by the angle.
#include "imaging/watermark_text.h"

#include <algorithm>

#include "imaging_fixture.h"

namespace imaging_testing {
namespace {

// One case: the point size, style and angle handed in, and the height, weight and italic flag the
// created font must carry.
struct FontCase {
  const char* name;
  int pointSize, fontStyle, angle;
  LONG height, weight;
  BYTE italic;
};

class WatermarkTextTest : public ImagingTest {
 protected:
  WatermarkTextTest() : canvas_(DibCanvas::Create(10, 10)) {}

  // Creates the font on the canvas's DC, reads its LOGFONTW back with GetObjectW and deletes the
  // handle, so each check sees the fields the font was created from and no handle outlives the
  // call.
  LOGFONTW FontOf(const WatermarkText& text) const {
    LOGFONTW font{};
    const HFONT handle = CreateWatermarkFont(canvas_->Dc(), text);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(GetObjectW(handle, sizeof(font), &font), static_cast<int>(sizeof(font)));
    DeleteObject(handle);
    return font;
  }

  std::unique_ptr<DibCanvas> canvas_;
};

TEST_F(WatermarkTextTest, FontFollowsSizeStyleAndAngle) {
  // The expected heights assume 96 pixels per inch: 36 points give 36 * 96 / 72 = 48 pixels,
  // stored negative so they name the character height; 11 points give 14.67, expected as -14, so
  // the fraction is dropped.
  ASSERT_EQ(GetDeviceCaps(canvas_->Dc(), LOGPIXELSY), 96);
  const FontCase cases[] = {
      {"regular", 36, kWatermarkRegular, 0, -48, FW_NORMAL, 0},
      {"italic", 36, kWatermarkItalic, 45, -48, FW_NORMAL, 1},
      {"bold", 8, kWatermarkBold, 90, -10, FW_BOLD, 0},
      {"bold italic", 72, kWatermarkBoldItalic, 360, -96, FW_BOLD, 1},
      {"height truncated", 11, kWatermarkRegular, 0, -14, FW_NORMAL, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LOGFONTW font = FontOf({u"CONFIDENTIAL", u"DejaVu Sans", c.pointSize, c.fontStyle, c.angle});
    EXPECT_EQ(std::u16string(font.lfFaceName), u"DejaVu Sans");
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, c.weight);
    EXPECT_EQ(font.lfItalic, c.italic);
    // Escapement and orientation are in tenths of a degree and follow the angle unreduced: 45
    // gives 450 and 360 gives 3600.
    EXPECT_EQ(font.lfEscapement, c.angle * 10);
    EXPECT_EQ(font.lfOrientation, c.angle * 10);
    EXPECT_EQ(font.lfClipPrecision, CLIP_LH_ANGLES);
  }
}

// Three known faces must appear exactly once, every listed face must be unique, and a font asked
// for with each listed face must report that face back.
TEST_F(WatermarkTextTest, TheFaceListHoldsEachTrueTypeFaceOnce) {
  const std::vector<std::u16string> faces = WatermarkFaceNames(canvas_->Dc());
  for (const char16_t* face : {u"DejaVu Sans", u"DejaVu Serif", u"DejaVu Sans Mono"})
    EXPECT_EQ(std::count(faces.begin(), faces.end(), face), 1) << Utf8(face);
  for (const std::u16string& face : faces) {
    EXPECT_EQ(std::count(faces.begin(), faces.end(), face), 1);
    EXPECT_EQ(FontOf({u"DRAFT", face, 20, kWatermarkRegular, 0}).lfFaceName, face);
  }
}

TEST_F(WatermarkTextTest, AFaceTheSystemDoesNotListIsStillAskedFor) {
  const LOGFONTW font = FontOf({u"DRAFT", u"No Such Face", 20, kWatermarkRegular, 0});
  EXPECT_EQ(std::u16string(font.lfFaceName), u"No Such Face");
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  // 20 points at 96 pixels per inch are 26.67 pixels, hence -26.
  EXPECT_EQ(font.lfHeight, -26);
}

struct OriginCase {
  SIZE extent;
  int angle;
  POINT expected;
};

// The expected points are the centre (150, 150) moved back half the width along the text's
// direction and half the height across it: 100 x 20 at 90 gives (160, 200), at 45 gives (121.7,
// 192.4) kept as (121, 192), and a zero extent stays at the centre.
TEST(WatermarkTextOriginTest, CentresTheTurnedText) {
  const OriginCase cases[] = {
      {{100, 20}, 0, {100, 160}},   {{101, 21}, 0, {100, 160}},   {{100, 20}, 90, {160, 200}},
      {{100, 20}, 180, {200, 140}}, {{100, 20}, 270, {140, 100}}, {{100, 20}, 45, {121, 192}},
      {{0, 0}, 30, {150, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.extent.cx << "x" << c.extent.cy << " at " << c.angle);
    const POINT origin = WatermarkTextOrigin(c.extent, c.angle);
    EXPECT_EQ(origin.x, c.expected.x);
    EXPECT_EQ(origin.y, c.expected.y);
  }
}

// The smallest rectangle holding every pixel that is not white.
RECT InkOf(const DibCanvas& canvas) {
  // Starts inverted, with left and top at the far sides and right and bottom at 0, so the first
  // inked pixel sets all four; a blank canvas returns it unchanged, with negative width and
  // height.
  RECT ink{canvas.Width(), canvas.Height(), 0, 0};
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (GetPixel(canvas.Dc(), x, y) == RGB(255, 255, 255)) continue;
      // Right and bottom are exclusive, hence x + 1 and y + 1.
      ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                 std::max<LONG>(ink.bottom, y + 1)};
    }
  }
  return ink;
}

struct RotationCase {
  int angle;
  bool wider;  // the ink is wider than tall
};

// At 0 and 180 degrees the ink must be wider than tall and at 90 and 270 taller than wide, while
// its box stays centred within 20 pixels of (150, 150).
TEST_F(WatermarkTextTest, RenderingTurnsTheTextAboutTheCentre) {
  const RotationCase cases[] = {{0, true}, {90, false}, {180, true}, {270, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const auto rendered = RenderWatermarkText({u"CONFIDENTIAL", u"DejaVu Sans", 24, kWatermarkBold, c.angle});
    ASSERT_TRUE(rendered);
    ASSERT_EQ(rendered->Width(), 300);
    ASSERT_EQ(rendered->Height(), 300);
    const RECT ink = InkOf(*rendered);
    const LONG width = ink.right - ink.left, height = ink.bottom - ink.top;
    EXPECT_EQ(width > height, c.wider) << width << " x " << height;
    EXPECT_GT(std::max(width, height), 150);
    EXPECT_NEAR((ink.left + ink.right) / 2, 150, 20);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 150, 20);
  }
}

// With y growing downwards, text rising to the right starts low on the left, so the left half's
// ink below y = 150 must outnumber the ink above it more than four times.
TEST_F(WatermarkTextTest, FortyFiveDegreesRisesToTheRight) {
  const auto rendered = RenderWatermarkText({u"COPY", u"DejaVu Sans", 48, kWatermarkRegular, 45});
  ASSERT_TRUE(rendered);
  const RECT ink = InkOf(*rendered);
  ASSERT_GT(ink.right - ink.left, 60);
  int leftLow = 0, leftHigh = 0;  // ink in the lower and the upper quarter of the left half
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 150; ++x) {
      if (GetPixel(rendered->Dc(), x, y) == RGB(255, 255, 255)) continue;
      (y >= 150 ? leftLow : leftHigh)++;
    }
  EXPECT_GT(leftLow, 4 * leftHigh);
}

TEST_F(WatermarkTextTest, BoldHasMoreInkAndAnEmptyTextNone) {
  const auto count = [](const WatermarkText& text) {
    const auto rendered = RenderWatermarkText(text);
    int ink = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) ink += GetPixel(rendered->Dc(), x, y) != RGB(255, 255, 255);
    return ink;
  };
  const int regular = count({u"DRAFT", u"DejaVu Sans", 36, kWatermarkRegular, 0});
  EXPECT_GT(count({u"DRAFT", u"DejaVu Sans", 36, kWatermarkBold, 0}), regular);
  EXPECT_GT(regular, 500);
  // An empty text must leave every pixel white.
  EXPECT_EQ(count({u"", u"DejaVu Sans", 36, kWatermarkBold, 0}), 0);
}

}  // namespace
}  // namespace imaging_testing
