// Apply on the Water Mark page: the record's bytes at their offsets, the text watermark's 300 x 300 file of
// exactly 270054 bytes rendered without brightness, the report to the host and the Apply button; a file that
// cannot be written leaves the host without a report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "compstui.h"
#include "imaging/watermark_bitmap.h"
#include "imaging/watermark_text.h"
#include "pages/tests/watermark_sheet_fixture.h"
#include "pages/watermark_page.h"
#include "prsht.h"

namespace {

using namespace imaging_testing;

// Encodes text as little-endian UTF-16, padded with zero units or cut to exactly `units` code
// units (2 × units bytes); for example, "AB" with 3 units gives 41 00 42 00 00 00.
Bytes Utf16(std::u16string_view text, std::size_t units) {
  Bytes bytes;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = i < text.size() ? text[i] : 0;
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return bytes;
}

struct RecordField {
  const char* name;
  std::size_t offset;
  Bytes expected;
};

class WatermarkApplyTest : public WatermarkSheetTest {
 protected:
  // A text watermark set up by the person: "DO NOT COPY", the second face, Bold, 36 points, angle, Left-Bottom,
  // size 60, brightness 90.
  void ChooseTextWatermark() {
    Click(IDC_WATERMARK_RADIO_TEXT);
    Choose(IDC_WATERMARK_TEXT, u"DO NOT COPY");
    face_ = Entries(IDC_WATERMARK_FONT).at(1);
    Choose(IDC_WATERMARK_FONT, face_);
    Choose(IDC_WATERMARK_STYLE, u"Bold");
    // The two backspaces erase two characters already in the edit before 36 is typed.
    TypeInto(IDC_WATERMARK_FONTSIZE, u"\b\b36");
    Choose(IDC_WATERMARK_POSITION, u"Left-Bottom");
    Click(IDC_WATERMARK_BRIGHTNESS);
    // Home puts the slider at its minimum, so the record check of 90 relies on each right arrow
    // moving one unit.
    Press(VK_HOME);
    for (int i = 0; i < 90; ++i) Press(VK_RIGHT);
    Click(IDC_WATERMARK_ANGLE);
    Press(VK_HOME);
    for (int i = 0; i < 30; ++i) Press(VK_RIGHT);
    Click(IDC_WATERMARK_SIZE);
    Press(VK_HOME);
    // From the minimum, three page steps reach the size of 60 that the record check expects at
    // offset 1393.
    for (int i = 0; i < 3; ++i) Press(VK_NEXT);
  }

  std::u16string face_;
};

TEST_F(WatermarkApplyTest, ATextWatermarkIsStoredAndItsFileWritten) {
  RunSheet({[this] {
              ChooseTextWatermark();
              EXPECT_TRUE(ApplyEnabled());
              // Apply stores the record and writes the file, then Apply is greyed again, as the
              // next expectation checks.
              PressButton(PSBTN_APPLYNOW);
              EXPECT_FALSE(ApplyEnabled());
            },
            [] { PressButton(PSBTN_CANCEL); }});
  // Text fields compare the whole fixed-width buffer, so trailing zero units are checked too: 16
  // units for the text, 50 for the face and 125 for the bitmap path, which must be empty for a
  // text watermark.
  const RecordField fields[] = {
      {"printAsGraphics", 998, {1}},
      {"watermarkMode", 1250, {2}},
      {"watermarkText", 1252, Utf16(u"DO NOT COPY", 16)},
      {"watermarkFont", 1284, Utf16(face_, 50)},
      {"watermarkFontSize", 1384, {36}},
      {"watermarkFontStyle", 1385, {2}},
      {"watermarkAngle", 1388, Dword(30)},
      {"watermarkPosition", 1392, {6}},
      {"watermarkSize", 1393, {60}},
      {"watermarkBrightness", 1394, {90}},
      {"watermarkBitmap", 1000, Utf16(u"", 125)},
  };
  for (const RecordField& f : fields) {
    // Names the field in any mismatch message.
    SCOPED_TRACE(f.name);
    EXPECT_EQ(RecordBytes(f.offset, f.expected.size()), f.expected);
  }
  // Exactly one report is expected: a result set on the host sheet with -1 and CPSUI_OK.
  EXPECT_EQ(HostCalls(), (std::vector<HostCall>{{kHostSheet, CPSFUNC_SET_RESULT, -1, CPSUI_OK}}));

  const Bytes file = ReadBytes(PageFile());
  // 270054 is 54 header bytes plus 300 rows of 900 bytes (300 pixels × 3), and 900 is already a
  // multiple of four.
  ASSERT_EQ(file.size(), 270054u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 54),
            Join({FileHeader(270054, 54), Dword(40), Dword(300), Dword(300), Word(1), Word(24), Repeat(0, 24)}));
  // The text as rendered for printing: black on white, without the brightness.
  const auto rendered = RenderWatermarkText({u"DO NOT COPY", face_, 36, 2, 30});
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(file, EncodeWatermarkBitmapFile(*rendered));
  // At least one zero byte after the header shows that the text left dark pixels.
  EXPECT_NE(std::find(file.begin() + 54, file.end(), 0), file.end());
}

TEST_F(WatermarkApplyTest, AFileThatCannotBeWrittenLeavesTheHostWithoutAReport) {
  RunSheet({[this] {
              // A folder at the file's path makes writing the file fail.
              MakeFolder(PageFile());
              Click(IDC_WATERMARK_RADIO_TEXT);
              PressButton(PSBTN_APPLYNOW);
            },
            [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_TRUE(HostCalls().empty());
  // Mode 2 reached the record when the radio was clicked, even though Apply reported nothing.
  EXPECT_EQ(record_.watermarkMode, 2);
}

TEST_F(WatermarkApplyTest, AnImageWatermarkStoresItsPathAndWritesNoFile) {
  const std::u16string picture = u"C:\\Pictures\\logo.bmp";
  // A 2 × 1 24-bit picture: its one row of 6 bytes is padded to 8, so the file is 62 bytes.
  WriteBytes(picture, Join({FileHeader(54 + 8, 54), InfoHeader({.width = 2, .height = 1}), Repeat(0x40, 8)}));
  RunSheet({[&] {
              Click(IDC_WATERMARK_RADIO_IMAGE);
              // The dialog's answer is queued before Browse opens the dialog.
              vwin::user::sim::answer_file_dialog(picture);
              Click(IDC_WATERMARK_BROWSE);
              PressButton(PSBTN_APPLYNOW);
            },
            [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(RecordBytes(1250, 1), Bytes{1});
  EXPECT_EQ(RecordBytes(998, 1), Bytes{1});
  // The path fills the 125-unit field at offset 1000, padded with zeros.
  EXPECT_EQ(RecordBytes(1000, 250), Utf16(picture, 125));
  EXPECT_EQ(ReadBytes(PageFile()).size(), 54u + 8u);  // the copy Browse made
  EXPECT_EQ(HostCalls().size(), 1u);
}

TEST_F(WatermarkApplyTest, NoWatermarkStoresTheKindAndKeepsTheOtherFields) {
  // Starts from a text watermark printed as graphics, so the test can see both values drop to 0.
  record_.watermarkMode = 2;
  record_.printAsGraphics = 1;
  RunSheet({[] {
              Click(IDC_WATERMARK_RADIO_NO);
              PressButton(PSBTN_APPLYNOW);
            },
            [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(RecordBytes(1250, 1), Bytes{0});
  EXPECT_EQ(RecordBytes(998, 1), Bytes{0});
  // These bytes keep what the record already held: font size 50 and style 0 padded to four bytes,
  // angle 45, position 4, size 100, brightness 50 and one more byte at 1395.
  EXPECT_EQ(RecordBytes(1384, 12), Join({Bytes{50, 0, 0, 0}, Dword(45), Bytes{4, 100, 50, 100}}));
  EXPECT_EQ(HostCalls().size(), 1u);
}

}  // namespace
