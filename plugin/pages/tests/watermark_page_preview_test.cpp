// The Water Mark page's live preview as the screen shows it: white without a watermark, the chosen image
// with its brightness at one position of the grid and tiled, and the rendered text with its brightness.
#include <gtest/gtest.h>

#include <vector>

#include "automation/automation.h"
#include "imaging/watermark_placement.h"
#include "pages/tests/watermark_sheet_fixture.h"
#include "pages/watermark_page.h"
#include "prsht.h"

namespace {

using namespace imaging_testing;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The picture's upper and lower halves (red, blue) with the default brightness of 50 added.
constexpr COLORREF kUpperLit = RGB(255, 50, 50);
constexpr COLORREF kLowerLit = RGB(50, 50, 255);

// 4 x 4 pixels, the upper two rows red and the lower two blue (the file keeps the bottom row first).
Bytes TwoBandPicture() {
  const Bytes blue{255, 0, 0}, red{0, 0, 255};
  const Bytes blueRow = Join({blue, blue, blue, blue}), redRow = Join({red, red, red, red});
  return Join({FileHeader(54 + 48, 54), InfoHeader({.width = 4, .height = 4}), blueRow, blueRow, redRow, redRow});
}

class WatermarkPreviewPageTest : public WatermarkSheetTest {
 protected:
  void SetUp() override {
    WatermarkSheetTest::SetUp();
    record_.printAsGraphics = 1;
    WriteBytes(kPicture, TwoBandPicture());
  }

  // Chooses the picture, then the position (and for Tiled the size 20 it brings).
  static void ShowPicture(std::u16string_view position) {
    Click(IDC_WATERMARK_RADIO_IMAGE);
    vwin::user::sim::answer_file_dialog(std::u16string(kPicture));
    Click(IDC_WATERMARK_BROWSE);
    Choose(IDC_WATERMARK_POSITION, position);
  }

  // Each cell that shows the whole picture: red in its upper quarter, blue in its lower quarter.
  static void ExpectPictureIn(const vwin::gdi::Surface& pixels, const WatermarkCell& cell) {
    const int x = cell.target.x + cell.target.width / 2;
    EXPECT_EQ(PreviewAt(pixels, x, cell.target.y + cell.target.height / 4), kUpperLit);
    EXPECT_EQ(PreviewAt(pixels, x, cell.target.y + cell.target.height * 3 / 4), kLowerLit);
  }

  static constexpr const WCHAR* kPicture = u"C:\\Pictures\\bands.bmp";
};

TEST_F(WatermarkPreviewPageTest, WithoutAWatermarkThePreviewIsWhite) {
  RunSheet({[] {
              const auto pixels = PreviewPixels();
              ASSERT_NE(pixels, nullptr);
              const SIZE area = PreviewSize();
              for (int y = 0; y < area.cy; y += 7)
                for (int x = 0; x < area.cx; x += 7) ASSERT_EQ(PreviewAt(*pixels, x, y), kWhite) << x << "," << y;
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

TEST_F(WatermarkPreviewPageTest, ThePictureSitsAtItsPositionWithTheBrightness) {
  RunSheet({[] {
              ShowPicture(u"Right-Bottom");
              Click(IDC_WATERMARK_SIZE);
              Press(VK_HOME);
              for (int i = 0; i < 3; ++i) Press(VK_NEXT);  // 60 %
              const SIZE area = PreviewSize();
              const auto cells = PlaceWatermark(area, SIZE{4, 4}, 8, 60);
              ASSERT_EQ(cells.size(), 1u);
              const PixelRect cell = cells[0].target;
              EXPECT_EQ(cell.x + cell.width, area.cx);
              EXPECT_EQ(cell.y + cell.height, area.cy);
              const auto pixels = PreviewPixels();
              ASSERT_NE(pixels, nullptr);
              ExpectPictureIn(*pixels, cells[0]);
              // Left of the picture and above it the area is white.
              EXPECT_EQ(PreviewAt(*pixels, cell.x / 2, area.cy - cell.height / 2), kWhite);
              EXPECT_EQ(PreviewAt(*pixels, cell.x + cell.width / 2, cell.y / 2), kWhite);
              EXPECT_EQ(PreviewAt(*pixels, cell.x / 2, cell.y / 2), kWhite);
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

TEST_F(WatermarkPreviewPageTest, TiledFillsTheAreaWithCells) {
  record_.watermarkSize = 10;
  RunSheet({[] {
              ShowPicture(u"Tiled");
              const SIZE area = PreviewSize();
              const auto cells = PlaceWatermark(area, SIZE{4, 4}, 9, 20);
              ASSERT_GT(cells.size(), 5u);
              const auto pixels = PreviewPixels();
              ASSERT_NE(pixels, nullptr);
              const int full = cells[0].target.height;
              int checked = 0;
              for (const WatermarkCell& cell : cells) {
                if (cell.target.height != full || cell.target.width != cells[0].target.width) continue;
                SCOPED_TRACE(testing::Message() << cell.target.x << "," << cell.target.y);
                ExpectPictureIn(*pixels, cell);
                ++checked;
              }
              EXPECT_GE(checked, 5 * (area.cy / full));
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

struct TextPreviewCase {
  const char* name;
  int brightness;
  int darkestLow, darkestHigh;  // the darkest channel of any pixel lies within these
};

// Shrinking in black-on-white mode keeps the darker of the pixels it merges (their AND), so with brightness
// 200 (0xC8) a merged pixel may come out darker than 200, never below 0xC0.
TEST_F(WatermarkPreviewPageTest, TheTextIsDrawnBlackOnWhiteWithTheBrightness) {
  const TextPreviewCase cases[] = {{"no brightness", 0, 0, 0}, {"brightness 200", 200, 0xC0, 200}};
  for (const TextPreviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    record_.watermarkMode = 2;
    record_.watermarkBrightness = static_cast<BYTE>(c.brightness);
    RunSheet(
        {[&] {
           const auto pixels = PreviewPixels();
           ASSERT_NE(pixels, nullptr);
           const SIZE area = PreviewSize();
           int darkest = 255;
           for (int y = 0; y < area.cy; ++y)
             for (int x = 0; x < area.cx; ++x) {
               const COLORREF colour = PreviewAt(*pixels, x, y);
               darkest = std::min({darkest, int{GetRValue(colour)}, int{GetGValue(colour)}, int{GetBValue(colour)}});
             }
           EXPECT_GE(darkest, c.darkestLow);
           EXPECT_LE(darkest, c.darkestHigh);
         },
         [] { PressButton(PSBTN_CANCEL); }});
  }
}

}  // namespace
