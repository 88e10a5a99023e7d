// The preview: brightness, the image's pixels loaded from the page's file, and the drawing of one placement
// and of tiling into the preview area.
#include "imaging/watermark_preview.h"

#include <cstring>

#include "imaging_fixture.h"

namespace imaging_testing {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kTop = RGB(100, 0, 0);       // the picture's upper half
constexpr COLORREF kBottom = RGB(0, 0, 100);    // and lower half
constexpr COLORREF kTopLit = RGB(150, 50, 50);  // with brightness 50
constexpr COLORREF kBottomLit = RGB(50, 50, 150);

struct BrightnessCase {
  const char* name;
  int brightness;
  Bytes expected;
};

TEST(AddBrightnessTest, AddsToEveryByteUpTo255) {
  const BrightnessCase cases[] = {
      {"none", 0, {0, 100, 200, 255}},
      {"60", 60, {60, 160, 255, 255}},
      {"full", 255, {255, 255, 255, 255}},
      {"negative taken as 0", -10, {0, 100, 200, 255}},
      {"above 255 taken as 255", 300, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes{0, 100, 200, 255};
    AddBrightness(bytes.data(), bytes.size(), c.brightness);
    EXPECT_EQ(bytes, c.expected);
  }
}

// The preview area is 100 x 70 at (5, 5) of a grey 110 x 80 canvas; the picture is 4 x 4, its upper two
// rows kTop and its lower two kBottom.
class WatermarkPreviewTest : public ImagingTest {
 protected:
  WatermarkPreviewTest() : target_(DibCanvas::Create(110, 80)), picture_(DibCanvas::Create(4, 4)) {
    std::memset(target_->Bits(), 0x80, target_->SizeBytes());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) SetPixel(picture_->Dc(), x, y, y < 2 ? kTop : kBottom);
  }

  COLORREF At(int x, int y) const { return GetPixel(target_->Dc(), x, y); }
  // A pixel of the area, in the area's coordinates.
  COLORREF AreaAt(int x, int y) const { return At(kArea.left + x, kArea.top + y); }

  void ExpectOutsideUntouched() const {
    for (const POINT p : {POINT{4, 4}, POINT{105, 5}, POINT{5, 75}, POINT{109, 79}}) EXPECT_EQ(At(p.x, p.y), kGrey);
  }

  static constexpr RECT kArea{5, 5, 105, 75};
  std::unique_ptr<DibCanvas> target_, picture_;
};

TEST_F(WatermarkPreviewTest, WithoutAPictureTheAreaIsWhite) {
  EXPECT_TRUE(DrawWatermarkPreview(target_->Dc(), kArea, WatermarkPreview{}));
  for (const POINT p : {POINT{0, 0}, POINT{99, 0}, POINT{0, 69}, POINT{99, 69}, POINT{50, 35}})
    EXPECT_EQ(AreaAt(p.x, p.y), kWhite);
  ExpectOutsideUntouched();
}

struct PixelCase {
  POINT at;  // in the area
  COLORREF expected;
};

// Right-Bottom at 50 %: a 50 x 50 cell at (50, 20) of the area.
TEST_F(WatermarkPreviewTest, OnePlacementWithBrightness) {
  const Bytes before(picture_->Bits(), picture_->Bits() + picture_->SizeBytes());
  SetStretchBltMode(target_->Dc(), HALFTONE);
  const WatermarkPreview preview{picture_.get(), COLORONCOLOR, 8, 50, 50};
  EXPECT_TRUE(DrawWatermarkPreview(target_->Dc(), kArea, preview));
  const PixelCase pixels[] = {
      {{50, 20}, kTopLit}, {{99, 44}, kTopLit}, {{50, 45}, kBottomLit}, {{99, 69}, kBottomLit},
      {{49, 20}, kWhite},  {{50, 19}, kWhite},  {{0, 0}, kWhite},       {{0, 69}, kWhite},
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(::testing::Message() << p.at.x << "," << p.at.y);
    EXPECT_EQ(AreaAt(p.at.x, p.at.y), p.expected);
  }
  ExpectOutsideUntouched();
  EXPECT_EQ(Bytes(picture_->Bits(), picture_->Bits() + picture_->SizeBytes()), before);
  EXPECT_EQ(GetStretchBltMode(target_->Dc()), HALFTONE);
}

// Tiled at 30 %: columns at 0, 30 and 60, whole cells at rows 0 and 30, a 10-pixel cell at row 60 showing
// the picture's top row only, and a 10-pixel strip at 90 showing its first column.
TEST_F(WatermarkPreviewTest, Tiling) {
  const WatermarkPreview preview{picture_.get(), COLORONCOLOR, 9, 30, 50};
  EXPECT_TRUE(DrawWatermarkPreview(target_->Dc(), kArea, preview));
  const PixelCase pixels[] = {
      {{0, 0}, kTopLit},   {{29, 14}, kTopLit},    {{15, 15}, kBottomLit}, {{15, 29}, kBottomLit},
      {{45, 30}, kTopLit}, {{45, 50}, kBottomLit}, {{75, 60}, kTopLit},    {{75, 69}, kTopLit},
      {{90, 0}, kTopLit},  {{99, 50}, kBottomLit}, {{95, 69}, kTopLit},
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(::testing::Message() << p.at.x << "," << p.at.y);
    EXPECT_EQ(AreaAt(p.at.x, p.at.y), p.expected);
  }
  ExpectOutsideUntouched();
}

// Text is shrunk in black-on-white mode, which keeps thin strokes that dropping pixels would lose.
TEST_F(WatermarkPreviewTest, BlackOnWhiteKeepsThinStrokesWhenShrinking) {
  const auto text = DibCanvas::Create(300, 300);
  ASSERT_TRUE(text);
  PatBlt(text->Dc(), 0, 0, 300, 300, WHITENESS);
  PatBlt(text->Dc(), 151, 0, 1, 300, BLACKNESS);
  const auto blackIn = [&](int mode) {
    WatermarkPreview preview{text.get(), mode, 4, 10, 0};
    EXPECT_TRUE(DrawWatermarkPreview(target_->Dc(), kArea, preview));
    int black = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 100; ++x) black += AreaAt(x, y) == RGB(0, 0, 0);
    return black;
  };
  EXPECT_EQ(blackIn(BLACKONWHITE), 10);
  EXPECT_EQ(blackIn(COLORONCOLOR), 0);
}

struct LoadCase {
  const char* name;
  LONG width, height;
  PreviewLoad expected;
};

// Row bytes x height from 0xa00001 on is too big: 1365 pixels make rows of 4096 bytes, 2560 of them 10 MiB.
TEST_F(WatermarkPreviewTest, LoadsTheBitmapFileUpToTenMebibytes) {
  const std::u16string path = TempFile(u"Receipt1.bmp");
  const LoadCase cases[] = {
      {"10 MiB", 1365, 2560, PreviewLoad::kLoaded},
      {"one row more", 1365, 2561, PreviewLoad::kTooBig},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t pixels = 4096u * static_cast<std::size_t>(c.height);
    WriteBytes(path, Join({FileHeader(static_cast<DWORD>(54 + pixels), 54),
                           InfoHeader({.width = c.width, .height = c.height}), Repeat(0x40, pixels)}));
    const LoadedPreview loaded = LoadPreviewPixels(path.c_str());
    EXPECT_EQ(loaded.result, c.expected);
    EXPECT_EQ(loaded.pixels != nullptr, c.expected == PreviewLoad::kLoaded);
  }
}

TEST_F(WatermarkPreviewTest, LoadedPixelsAreTheFilesPixels) {
  const std::u16string path = TempFile(u"Receipt1.bmp");
  // 2 x 2, bottom row first: blue, green / red, white.
  WriteBytes(path, Join({FileHeader(70, 54), InfoHeader({.width = 2, .height = 2}), Bytes{255, 0, 0, 0, 255, 0, 0, 0},
                         Bytes{0, 0, 255, 255, 255, 255, 0, 0}}));
  const LoadedPreview loaded = LoadPreviewPixels(path.c_str());
  ASSERT_EQ(loaded.result, PreviewLoad::kLoaded);
  ASSERT_EQ(loaded.pixels->Width(), 2);
  ASSERT_EQ(loaded.pixels->Height(), 2);
  const HDC dc = loaded.pixels->Dc();
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
}

TEST_F(WatermarkPreviewTest, MissingOrBrokenFilesAreNotLoaded) {
  const std::u16string path = TempFile(u"Receipt1.bmp");
  EXPECT_EQ(LoadPreviewPixels(path.c_str()).result, PreviewLoad::kNotLoaded);
  WriteBytes(path, Repeat(0x42, 100));
  EXPECT_EQ(LoadPreviewPixels(path.c_str()).result, PreviewLoad::kNotLoaded);
}

}  // namespace
}  // namespace imaging_testing
