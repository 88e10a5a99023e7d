// Browse on the Water Mark page: a 1-bit and an 8-bit bitmap chosen in the file dialog become the page's
// 24-bit file byte for byte, with the path shown and stored; a 4-bit bitmap and a page file that cannot be
// created are refused with their messages; and a bitmap that fails when the preview loads it is reported
// once for the whole process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "pages/tests/watermark_sheet_fixture.h"
#include "pages/watermark_page.h"
#include "prsht.h"

namespace {

using namespace imaging_testing;
namespace sim = vwin::user::sim;

constexpr const WCHAR* kPictures = u"C:\\Pictures\\";

// Two rows of ten pixels, two colours: bits 1011000001 and 0100000010, each row padded to four bytes.
Bytes MonochromeBitmap() {
  return Join({FileHeader(62 + 8, 62), InfoHeader({.width = 10, .height = 2, .bitCount = 1, .sizeImage = 8}),
               Colour(0x10, 0x20, 0x30), Colour(0xA0, 0xB0, 0xC0), Bytes{0xB0, 0x40, 0, 0}, Bytes{0x40, 0x80, 0, 0}});
}

Bytes MonochromeConverted() {
  const Bytes dark{0x10, 0x20, 0x30}, light{0xA0, 0xB0, 0xC0};
  auto row = [&](const char* bits) {
    Bytes pixels;
    for (const char* bit = bits; *bit; ++bit) pixels = Join({pixels, *bit == '1' ? light : dark});
    return Join({pixels, Repeat(0xFF, 2)});
  };
  return Join({FileHeader(118, 54), InfoHeader({.width = 10, .height = 2, .bitCount = 24, .sizeImage = 8}),
               row("1011000001"), row("0100000010")});
}

// Two rows of three pixels over a palette whose entry i is (i, 255 - i, i / 2); rows padded with filler.
Bytes PaletteBitmap() {
  Bytes palette;
  for (int i = 0; i < 256; ++i)
    palette = Join({palette, Colour(static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2))});
  return Join({FileHeader(1078 + 8, 1078),
               InfoHeader({.width = 3, .height = 2, .bitCount = 8, .sizeImage = 8, .colorsUsed = 256}), palette,
               Bytes{0, 7, 255, 0xEE}, Bytes{128, 1, 2, 0xEE}});
}

Bytes PaletteConverted() {
  auto pixel = [](int i) { return Bytes{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2)}; };
  return Join({FileHeader(78, 54), InfoHeader({.width = 3, .height = 2, .bitCount = 24, .colorsUsed = 256}), pixel(0),
               pixel(7), pixel(255), Repeat(0, 3), pixel(128), pixel(1), pixel(2), Repeat(0, 3)});
}

Bytes SixteenColourBitmap() {
  return Join({FileHeader(118 + 8, 118), InfoHeader({.width = 2, .height = 2, .bitCount = 4, .colorsUsed = 16}),
               Repeat(0x40, 64), Repeat(0x12, 8)});
}

// A 24-bit bitmap of 2000 x 1800 pixels: 6000 bytes a row, more than 10 MiB of pixels.
Bytes HugeBitmap() {
  const DWORD pixels = 6000u * 1800u;
  return Join({FileHeader(54 + pixels, 54), InfoHeader({.width = 2000, .height = 1800}), Repeat(0x80, pixels)});
}

class WatermarkBrowseTest : public WatermarkSheetTest {
 protected:
  void SetUp() override {
    WatermarkSheetTest::SetUp();
    record_.watermarkMode = 1;
    record_.printAsGraphics = 1;
  }

  std::u16string Picture(std::u16string_view name, const Bytes& bytes) const {
    const std::u16string path = kPictures + std::u16string(name);
    WriteBytes(path, bytes);
    return path;
  }

  static void Browse(const std::u16string& answer) {
    sim::answer_file_dialog(answer);
    Click(IDC_WATERMARK_BROWSE);
  }

  std::u16string RecordPath() const { return std::u16string(record_.watermarkBitmap); }
};

struct ConversionCase {
  const char* name;
  const WCHAR* file;
  Bytes (*source)();
  Bytes (*converted)();
};

TEST_F(WatermarkBrowseTest, APaletteBitmapBecomesThePages24BitFileAndItsPathIsKept) {
  const ConversionCase cases[] = {
      {"two colours", u"mono.bmp", MonochromeBitmap, MonochromeConverted},
      {"256 colours", u"palette.bmp", PaletteBitmap, PaletteConverted},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Picture(c.file, c.source());
    RunSheet({[&] {
                Browse(path);
                EXPECT_EQ(ItemText(IDC_WATERMARK_BITMAP_PATH), path);
                EXPECT_EQ(RecordPath(), path);
                EXPECT_EQ(ReadBytes(PageFile()), c.converted());
                EXPECT_TRUE(ApplyEnabled());
              },
              [] { PressButton(PSBTN_CANCEL); }});
    EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
  }
}

struct RefusalCase {
  const char* name;
  const WCHAR* message;
};

TEST_F(WatermarkBrowseTest, ARefusedBitmapIsReportedAndChangesNothing) {
  const std::u16string sixteen = Picture(u"sixteen.bmp", SixteenColourBitmap());
  const std::u16string mono = Picture(u"mono.bmp", MonochromeBitmap());
  const std::u16string old = Picture(u"old.bmp", PaletteBitmap());
  std::copy(old.begin(), old.end(), record_.watermarkBitmap);
  RunSheet({[&] {
              Browse(sixteen);
              MakeFolder(PageFile());  // a folder where the page's file would go
              Browse(mono);
              EXPECT_EQ(ItemText(IDC_WATERMARK_BITMAP_PATH), old);
              EXPECT_EQ(RecordPath(), old);
              EXPECT_FALSE(ApplyEnabled());
            },
            [] { PressButton(PSBTN_CANCEL); }});
  const RefusalCase expected[] = {
      {"four bits", u"Make sure the specified bitmap is 1/8/24/ bits!"},
      {"file not created", u"Please check if user has administrator privileges!"},
  };
  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), std::size(expected));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(boxes[i].caption, u"Error");
    EXPECT_EQ(boxes[i].text, expected[i].message);
    EXPECT_EQ(boxes[i].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  }
}

TEST_F(WatermarkBrowseTest, CancellingTheFileDialogChangesNothing) {
  RunSheet({[this] {
              sim::answer_file_dialog(std::nullopt);
              Click(IDC_WATERMARK_BROWSE);
              EXPECT_EQ(ItemText(IDC_WATERMARK_BITMAP_PATH), u"");
              EXPECT_EQ(RecordPath(), u"");
              EXPECT_FALSE(ApplyEnabled());
            },
            [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
}

// The record names a bitmap that is gone: the preview reports it when the page first paints, and never
// again in this process, however often the page repaints or reloads the image.
TEST_F(WatermarkBrowseTest, ABitmapThatCannotBeLoadedIsReportedOncePerProcess) {
  std::copy_n(u"C:\\Pictures\\gone.bmp", 19, record_.watermarkBitmap);
  for (int sheet = 0; sheet < 2; ++sheet) {
    RunSheet({[] {
                Repaint();
                Click(IDC_WATERMARK_RADIO_TEXT);
                Click(IDC_WATERMARK_RADIO_IMAGE);
                Repaint();
              },
              [] { PressButton(PSBTN_CANCEL); }});
  }
  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The specified file does not exist!");
  EXPECT_EQ(boxes[0].caption, u"Error");
}

TEST_F(WatermarkBrowseTest, ABitmapTooBigToPreviewIsReported) {
  const std::u16string huge = Picture(u"huge.bmp", HugeBitmap());
  RunSheet({[&] {
              Browse(huge);
              EXPECT_EQ(RecordPath(), huge);
            },
            [] { PressButton(PSBTN_CANCEL); }});
  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The bitmap you selected is too big!");
}

}  // namespace
