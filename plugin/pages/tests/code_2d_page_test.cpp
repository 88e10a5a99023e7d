// The 2D Code page as a person uses it: the group of the current type, the GS1 DataBar kind and its
// segment numbers, clamped numbers, and test prints that reach the printer's port byte for byte (GBK data
// on a Chinese machine), or a message and nothing at all when the data is refused.
#include "pages/code_2d_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "pages/tests/code_sheet_fixture.h"
#include "prsht.h"
#include "winuser.h"

namespace {

// The same sheet fixture, opened on the 2D tab. The MachineSpec parameter lets a derived suite
// change the machine's language.
class Code2DPageTest : public CodeSheetTest {
 protected:
  explicit Code2DPageTest(const vwin::testing::MachineSpec& spec = {}) : CodeSheetTest(spec) {}
  INT_PTR Run2D(std::vector<Step> steps) {
    steps.push_back([] { PressButton(PSBTN_CANCEL); });
    return RunCodeSheet(k2DTab, std::move(steps));
  }
  // Turns record 0 into the worked QR example. Width 3, language 0 and model 1 become the three
  // bytes that follow the opening pair of the header.
  void UseQrCode() {
    Barcode2DSettings& entry = record_.barcode2D[0];
    entry.type = 4;
    entry.qrElementWidth = 3;
    entry.qrLanguageMode = 0;
    entry.qrModel = 1;
    entry.qrErrorLevel = 1;
  }
  static bool Visible(int id) { return IsWindowVisible(PageItem(id)) != FALSE; }
  // Which of the three groups shows: PDF417, GS1 DataBar, QR.
  static std::vector<bool> Groups() {
    return {Visible(IDC_2DCODE_PDF_GROUP), Visible(IDC_2DCODE_GS1_GROUP), Visible(IDC_2DCODE_QR_GROUP)};
  }
};

// Every accepted test print in this file ends with these bytes, placed right after the data.
const std::string kTrailer = Bytes({0x00, 0x0A, 0x1D, 0x56, 0x42, 0x00});

// Record 0 defaults to PDF417 with 3 columns and error level 5. Only the PDF417 group is visible,
// and the point size of 9.5 is read-only.
TEST_F(Code2DPageTest, OpensOnTheFirstFontWithTheGroupOfItsType) {
  Run2D({[] {
    EXPECT_EQ(Entries(IDC_2DCODE_FONT), (std::vector<std::u16string>{u"2D Code1", u"2D Code2"}));
    EXPECT_EQ(Entries(IDC_2DCODE_TYPE),
              (std::vector<std::u16string>{u"PDF417", u"GS1 DataBar Stacked", u"GS1 DataBar Stacked Omnidirectional",
                                           u"GS1 DataBar Expanded Stacked", u"QR Code", u"Maxi Code"}));
    EXPECT_EQ(SelectedText(IDC_2DCODE_TYPE), u"PDF417");
    EXPECT_EQ(ItemText(IDC_2DCODE_POINT), u"9.5");
    EXPECT_FALSE(Enabled(IDC_2DCODE_POINT));
    EXPECT_EQ(Groups(), (std::vector<bool>{true, false, false}));
    const RECT gs1 = PlaceOf(PageItem(IDC_2DCODE_GS1_GROUP));
    EXPECT_EQ(PlaceOf(PageItem(IDC_2DCODE_PDF_GROUP)).top, gs1.top) << "the groups lie on one spot";
    EXPECT_EQ(PlaceOf(PageItem(IDC_2DCODE_QR_GROUP)).top, gs1.top);
    EXPECT_EQ(Entries(IDC_2DCODE_PDF_ERROR).size(), 9u);
    EXPECT_EQ(SelectedText(IDC_2DCODE_PDF_ERROR), u"Error Correction Level 5");
    EXPECT_EQ(ItemText(IDC_2DCODE_PDF_COLUMNS), u"3");
    EXPECT_EQ(ItemText(IDC_2DCODE_PDF_COLUMNS_RANGE), u"[ 1. . 30 ]");
    EXPECT_EQ(Entries(IDC_2DCODE_QR_LANGUAGE), (std::vector<std::u16string>{u"Chinese", u"Japanese"}));
    EXPECT_EQ(Entries(IDC_2DCODE_QR_ERROR), (std::vector<std::u16string>{u"L", u"M", u"H", u"Q"}));
    EXPECT_EQ(ItemText(IDC_2DCODE_DATA), u"01234567890123");
    EXPECT_TRUE(Checked(IDC_2DCODE_INDEPENDENCE));
    EXPECT_FALSE(Enabled(IDC_2DCODE_GS1_SEGMENTS));
    EXPECT_FALSE(Enabled(IDC_2DCODE_GS1_EXPANDED));
    EXPECT_EQ(ItemText(IDC_2DCODE_NOTICE), u"Select this font size in the application.");
  }});
  EXPECT_EQ(std::u16string(Code2DPageTitle()), u"2D Code");
}

TEST_F(Code2DPageTest, TheWorkedQrExampleReachesThePrinterByteForByte) {
  UseQrCode();
  // The untouched QR record prints with no message box, and its header carries width 3, language
  // 0, model 1 and level M.
  Run2D({[] { Click(IDC_2DCODE_PRINT); }});
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
  EXPECT_EQ(Received(), Bytes({0x1D, 0x6F, 0x00, 0x03, 0x00, 0x01, 0x1D, 0x6B, 0x0B, 0x4D, 0x41, 0x2C}) +
                            "01234567890123" + kTrailer);
}

// Each choice made on the page is stored in record 0 and sent: Q stores level 3, model 2, Japanese
// stores 1, and width 8. The header bytes 8, 1, 2 replace 3, 0, 1, and the accented letter goes
// out as the single byte 0xE1.
TEST_F(Code2DPageTest, QrSettingsChosenOnThePageAreSent) {
  UseQrCode();
  Run2D({[] { Choose(IDC_2DCODE_QR_ERROR, u"Q"); }, [] { Choose(IDC_2DCODE_QR_MODEL, u"2"); },
         [] { Choose(IDC_2DCODE_QR_LANGUAGE, u"Japanese"); }, [] { ReplaceText(IDC_2DCODE_QR_WIDTH, u"8"); },
         [] { ReplaceText(IDC_2DCODE_DATA, u"Ol\u00E1 QR"); }, [] { Click(IDC_2DCODE_PRINT); }});
  const Barcode2DSettings& entry = record_.barcode2D[0];
  EXPECT_EQ(entry.qrErrorLevel, 3);
  EXPECT_EQ(entry.qrModel, 2);
  EXPECT_EQ(entry.qrLanguageMode, 1);
  EXPECT_EQ(entry.qrElementWidth, 8);
  EXPECT_EQ(Received(), Bytes({0x1D, 0x6F, 0x00, 0x08, 0x01, 0x02, 0x1D, 0x6B, 0x0B, 0x51, 0x41, 0x2C}) +
                            Bytes({'O', 'l', 0xE1, ' ', 'Q', 'R'}) + kTrailer);
}

// Maxi Code hides all three groups, and its header carries no value from the record.
TEST_F(Code2DPageTest, MaxiCodeShowsNoGroupAndSendsItsShortHeader) {
  std::vector<bool> groups;
  Run2D({[] { Choose(IDC_2DCODE_TYPE, u"Maxi Code"); },
         [&] {
           groups = Groups();
           Click(IDC_2DCODE_PRINT);
         }});
  EXPECT_EQ(groups, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Received(), Bytes({0x1D, 0x71, 0x00, 0x1D, 0x6B, 0x0C}) + "01234567890123" + kTrailer);
}

// Record 1 is made QR so that font 2 opens on QR. The stored type numbers are list positions:
// Expanded Stacked stores 3 and Stacked stores 1.
TEST_F(Code2DPageTest, TypeAndFontChangesShowTheirGroupAndPutTheSampleBack) {
  record_.barcode2D[1].type = 4;
  // Typed text is replaced by the sample both when the type changes and when the font changes.
  Run2D({[] { ReplaceText(IDC_2DCODE_DATA, u"typed"); },
         [] {
           Choose(IDC_2DCODE_TYPE, u"GS1 DataBar Expanded Stacked");
           EXPECT_EQ(Groups(), (std::vector<bool>{false, true, false}));
           EXPECT_TRUE(Enabled(IDC_2DCODE_GS1_SEGMENTS));
           EXPECT_TRUE(Enabled(IDC_2DCODE_GS1_EXPANDED));
           EXPECT_FALSE(Enabled(IDC_2DCODE_PDF_COLUMNS));
           EXPECT_EQ(ItemText(IDC_2DCODE_DATA), u"01234567890123");
           EXPECT_TRUE(ApplyEnabled());
         },
         [] { ReplaceText(IDC_2DCODE_DATA, u"typed again"); },
         [] {
           Choose(IDC_2DCODE_FONT, u"2D Code2");
           EXPECT_EQ(Groups(), (std::vector<bool>{false, false, true}));
           EXPECT_EQ(SelectedText(IDC_2DCODE_TYPE), u"QR Code");
           EXPECT_FALSE(Enabled(IDC_2DCODE_GS1_SEGMENTS));
           EXPECT_EQ(ItemText(IDC_2DCODE_DATA), u"01234567890123");
         },
         [] {
           Choose(IDC_2DCODE_TYPE, u"GS1 DataBar Stacked");
           EXPECT_EQ(Groups(), (std::vector<bool>{false, true, false}));
           EXPECT_FALSE(Enabled(IDC_2DCODE_GS1_SEGMENTS)) << "only Expanded Stacked has segments";
         }});
  EXPECT_EQ(record_.barcode2D[0].type, 3);
  EXPECT_EQ(record_.barcode2D[1].type, 1);
}

// Record 0 starts as Expanded Stacked with 2 segments.
TEST_F(Code2DPageTest, CompositeRaisesTheSegmentNumberToFourAndIndependenceKeepsIt) {
  record_.barcode2D[0].type = 3;
  record_.barcode2D[0].gs1Segments = 2;
  std::u16string composite, independence;
  // Composite raises the segment number to 4 and the lower bound to 4, so a typed 3 is clamped
  // back to 4. Independence drops the lower bound to 2 but keeps the 4.
  Run2D({[] { Click(IDC_2DCODE_COMPOSITE); },
         [&] {
           composite = ItemText(IDC_2DCODE_GS1_SEGMENTS) + u" " + ItemText(IDC_2DCODE_GS1_SEGMENTS_RANGE);
           EXPECT_TRUE(Enabled(IDC_2DCODE_GS1_2D_ROW_HEIGHT));
           Enter(IDC_2DCODE_GS1_SEGMENTS, u"3");  // below the composite range
         },
         [] { EXPECT_EQ(ItemText(IDC_2DCODE_GS1_SEGMENTS), u"4"); }, [] { Click(IDC_2DCODE_INDEPENDENCE); },
         [&] {
           independence = ItemText(IDC_2DCODE_GS1_SEGMENTS) + u" " + ItemText(IDC_2DCODE_GS1_SEGMENTS_RANGE);
           EXPECT_FALSE(Enabled(IDC_2DCODE_GS1_2D_ROW_HEIGHT));
           ReplaceText(IDC_2DCODE_GS1_SEGMENTS, u"16");
         },
         [] { Click(IDC_2DCODE_PRINT); }});
  EXPECT_EQ(composite, u"4 [ 4 . . 20 ]");
  EXPECT_EQ(independence, u"4 [ 2 . . 20 ]");
  EXPECT_EQ(record_.barcode2D[0].gs1Segments, 16);
  // The 16 typed after Independence is what reaches the port, in the segments position of the GS1
  // block.
  EXPECT_EQ(Received(), Bytes({0x1D, 0x66, 0, 0x1D, 0x48, 0, 0x1D, 0x73, 7, 2, 100, 2, 2, 16, 1, 1, 0x1D, 0x6B, 0x0D}) +
                            "01234567890123" + kTrailer);
}

struct Clamp {
  const char16_t* type;
  int edit;
  const char16_t* typed;
  const char16_t* shown;
};

TEST_F(Code2DPageTest, EveryNumberIsClampedBeforeItIsStored) {
  const Clamp clamps[] = {
      {u"PDF417", IDC_2DCODE_PDF_COLUMNS, u"31", u"30"},
      {u"PDF417", IDC_2DCODE_PDF_WIDTH, u"8", u"7"},
      {u"PDF417", IDC_2DCODE_PDF_ROWS, u"99", u"90"},
      {u"PDF417", IDC_2DCODE_PDF_ROWS, u"12", u"12"},  // its first digit alone is below the range
      {u"PDF417", IDC_2DCODE_PDF_HEIGHT, u"1", u"2"},
      {u"GS1 DataBar Expanded Stacked", IDC_2DCODE_GS1_WIDTH, u"7", u"6"},
      {u"GS1 DataBar Expanded Stacked", IDC_2DCODE_GS1_ROW_HEIGHT, u"1", u"2"},
      {u"GS1 DataBar Expanded Stacked", IDC_2DCODE_GS1_SEPARATOR, u"11", u"10"},
      {u"GS1 DataBar Expanded Stacked", IDC_2DCODE_GS1_SEGMENTS, u"25", u"20"},
      {u"QR Code", IDC_2DCODE_QR_WIDTH, u"0", u"1"},
  };
  std::vector<std::u16string> shown;
  std::vector<Step> steps;
  // Each case edits record 0 and chooses its type first so the box is visible. Clamping acts on
  // the whole entered number, which is why 12 stays 12 in the second rows case.
  for (const Clamp& c : clamps)
    steps.push_back([&] {
      Choose(IDC_2DCODE_TYPE, c.type);
      Enter(c.edit, c.typed);
      shown.push_back(ItemText(c.edit));
    });
  Run2D(std::move(steps));
  std::vector<std::u16string> expected;
  for (const Clamp& c : clamps) expected.emplace_back(c.shown);
  EXPECT_EQ(shown, expected);
  const Barcode2DSettings& entry = record_.barcode2D[0];
  // The record keeps the clamped values. Rows holds 12 because the second rows case overwrote the
  // earlier 90.
  EXPECT_EQ((std::vector<int>{entry.pdfColumns, entry.pdfElementWidth, entry.pdfRows, entry.pdfElementHeight,
                              entry.gs1ElementWidth, static_cast<int>(entry.gs1RowHeight), entry.gs1SeparatorHeight,
                              entry.gs1Segments, entry.qrElementWidth}),
            (std::vector<int>{30, 7, 12, 2, 6, 2, 10, 20, 1}));
}

// Expanded Stacked takes at most 40 bytes, so 41 digits are refused.
TEST_F(Code2DPageTest, RefusedDataShowsTheErrorAndSendsNothing) {
  record_.barcode2D[0].type = 3;
  Run2D({[] { ReplaceText(IDC_2DCODE_DATA, std::u16string(41, u'1')); }, [] { Click(IDC_2DCODE_PRINT); }});
  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"BarCode data error!");
  EXPECT_EQ(boxes[0].caption, u"Error");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
  EXPECT_TRUE(NothingReceived());
}

// Even with the data box empty, Apply stores the error level chosen on the page (8).
TEST_F(Code2DPageTest, AnEmptyDataBoxDisablesPrintAndApplyReports) {
  bool emptied = true;
  Run2D({[] { ReplaceText(IDC_2DCODE_DATA, u""); }, [&] { emptied = Enabled(IDC_2DCODE_PRINT); },
         [] { Choose(IDC_2DCODE_PDF_ERROR, u"Error Correction Level 8"); }, [] { PressButton(PSBTN_APPLYNOW); },
         [] { EXPECT_FALSE(ApplyEnabled()); }});
  EXPECT_FALSE(emptied);
  EXPECT_EQ(record_.barcode2D[0].pdfErrorLevel, 8);
  const HostCall report{HostSheetHandle(), CPSFUNC_SET_RESULT, context_.pageHandle, CPSUI_OK};
  EXPECT_EQ(HostCalls(), (std::vector<HostCall>{report, report})) << "each open page reports, the 1D page too";
}

// The machine language is set to 0x0804, under which QR data is converted to GBK rather than to
// code page 1252.
class Code2DOnChineseMachineTest : public Code2DPageTest {
 protected:
  Code2DOnChineseMachineTest() : Code2DPageTest({.language = 0x0804}) {}
};

// The two CJK characters become four bytes, while the ASCII letters stay one byte each.
TEST_F(Code2DOnChineseMachineTest, QrDataIsSentAsGbk) {
  UseQrCode();
  Run2D({[] { ReplaceText(IDC_2DCODE_DATA, u"\u6761\u7801AB"); }, [] { Click(IDC_2DCODE_PRINT); }});
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
  EXPECT_EQ(Received(), Bytes({0x1D, 0x6F, 0x00, 0x03, 0x00, 0x01, 0x1D, 0x6B, 0x0B, 0x4D, 0x41, 0x2C}) +
                            Bytes({0xCC, 0xF5, 0xC2, 0xEB, 'A', 'B'}) + kTrailer);
}

TEST_F(Code2DOnChineseMachineTest, DataBeyondTheBufferAfterConversionIsRefused) {
  UseQrCode();
  // 250 characters are 500 bytes in GBK: with the terminating NUL they do not fit the 500-byte buffer.
  Run2D({[] { ReplaceText(IDC_2DCODE_DATA, std::u16string(250, u'\u6761')); }, [] { Click(IDC_2DCODE_PRINT); }});
  // The refusal raises a single error box, and nothing is written to the port.
  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"BarCode data error!");
  EXPECT_TRUE(NothingReceived());
}

}  // namespace
