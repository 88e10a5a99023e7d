// The 1D Code page as a person uses it: the fonts and their settings, the overlaid general and GS1
// DataBar groups, clamped numbers, the symbol height, and test prints that reach the printer's port byte
// for byte, or a message and nothing at all when the data is refused.
#include "pages/code_1d_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "pages/tests/code_sheet_fixture.h"
#include "prsht.h"
#include "winuser.h"

namespace {

// Fixture that opens the code property sheet on its 1D tab. What a test writes into record_ before
// running is what the page loads, and what record_ holds afterwards is what the page stored.
class Code1DPageTest : public CodeSheetTest {
 protected:
  // The steps run in order on the open sheet. Cancel is appended last so the sheet always closes
  // and RunCodeSheet returns, even when a test adds no closing step of its own.
  INT_PTR Run1D(std::vector<Step> steps) {
    steps.push_back([] { PressButton(PSBTN_CANCEL); });
    return RunCodeSheet(k1DTab, std::move(steps));
  }
  static bool Visible(int id) { return IsWindowVisible(PageItem(id)) != FALSE; }
};

// Every accepted test print in this file ends with these bytes, placed right after the data.
const std::string kTrailer = Bytes({0x00, 0x0A, 0x1D, 0x56, 0x42, 0x00});

// Record 0 is given HRI below the barcode in the second font and a total of 187 dots. The page
// shows that total as 75.0 points and 26.4 mm, while the height box still shows the element height
// of 163.
TEST_F(Code1DPageTest, OpensOnTheFirstFontWithItsSettings) {
  record_.barcode1D[0].hriPosition = 2;
  record_.barcode1D[0].hriFont = 1;
  record_.barcode1D[0].totalHeight = 187;
  Run1D({[] {
    EXPECT_EQ(Entries(IDC_1DCODE_FONT),
              (std::vector<std::u16string>{u"1D Code1", u"1D Code2", u"1D Code3", u"1D Code4", u"1D Code5", u"1D Code6",
                                           u"1D Code7", u"1D Code8"}));
    EXPECT_EQ(SelectedText(IDC_1DCODE_FONT), u"1D Code1");
    // The type list holds thirteen entries. Only the first is named here.
    EXPECT_EQ(Entries(IDC_1DCODE_TYPE).size(), 13u);
    EXPECT_EQ(SelectedText(IDC_1DCODE_TYPE), u"UPC-A");
    EXPECT_EQ(ItemText(IDC_1DCODE_WIDTH), u"3");
    EXPECT_EQ(ItemText(IDC_1DCODE_HEIGHT), u"163");
    EXPECT_EQ(SelectedText(IDC_1DCODE_HRI_POSITION), u"Below the barcode");
    EXPECT_TRUE(Checked(IDC_1DCODE_FONT_B));
    EXPECT_TRUE(Enabled(IDC_1DCODE_FONT_A));
    EXPECT_EQ(ItemText(IDC_1DCODE_MM), u" 26.4");
    EXPECT_EQ(ItemText(IDC_1DCODE_POINT), u" 75.0");
    EXPECT_EQ(ItemText(IDC_1DCODE_DATA), u"123456789012");
    EXPECT_TRUE(Enabled(IDC_1DCODE_PRINT));
    EXPECT_TRUE(Visible(IDC_1DCODE_GENERAL_GROUP));
    EXPECT_FALSE(Visible(IDC_1DCODE_GS1_GROUP));
    EXPECT_FALSE(Visible(IDC_1DCODE_NOTICE));
    EXPECT_EQ(ItemText(IDC_1DCODE_GS1_ROW_HEIGHT), u"100");
    EXPECT_EQ(SelectedText(IDC_1DCODE_GS1_HRI), u"Primary and Secondary Data");
    EXPECT_EQ(SelectedText(IDC_1DCODE_GS1_EXPANDED), u"Application Identifier Specification to Data");
    EXPECT_TRUE(Checked(IDC_1DCODE_INDEPENDENCE));
    EXPECT_FALSE(Enabled(IDC_1DCODE_GS1_2D_ROW_HEIGHT));
    EXPECT_EQ(PlaceOf(PageItem(IDC_1DCODE_GS1_GROUP)).top, PlaceOf(PageItem(IDC_1DCODE_GENERAL_GROUP)).top)
        << "the GS1 group lies over the general group";
    const HWND tip = TooltipOf(GetAncestor(Page(), GA_ROOT));  // owned by the top-level window
    vwin::user::sim::hover(PageItem(IDC_1DCODE_WIDTH));
    EXPECT_EQ(TipText(tip, PageItem(IDC_1DCODE_WIDTH)),
              u"Specify the element width of barcode. The unit of width is dot, available range is 2-6.");
  }});
  // The title is read after the sheet has closed, so it does not depend on the page window.
  EXPECT_EQ(std::u16string(Code1DPageTitle()), u"1D Code");
}

TEST_F(Code1DPageTest, TheWorkedExampleReachesThePrinterByteForByte) {
  // The untouched sample prints with the record's values: width 3 and height 163, which is 0xA3,
  // sit in the header just before the UPC-A data.
  Run1D({[] { Click(IDC_1DCODE_PRINT); }});
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
  EXPECT_EQ(Received(),
            Bytes({0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00, 0x1D, 0x77, 0x03, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, 0x00}) +
                "123456789012" + kTrailer);
}

// Choosing Code128 puts its sample in the data box and stores type 8. The header goes out twice:
// first with a 0, then with 6, which is the length of "{A1234".
TEST_F(Code1DPageTest, Code128PutsItsSampleAndSendsItsLengthAfterTheRepeatedHeader) {
  std::u16string data;
  Run1D({[] { Choose(IDC_1DCODE_TYPE, u"Code128"); },
         [&] {
           data = ItemText(IDC_1DCODE_DATA);
           Click(IDC_1DCODE_PRINT);
         }});
  EXPECT_EQ(data, u"{A1234");
  EXPECT_EQ(record_.barcode1D[0].type, 8);
  const std::string header = Bytes({0x1D, 0x77, 0x03, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, 0x49});
  EXPECT_EQ(Received(), Bytes({0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00}) + header + Bytes({0x00}) + header + Bytes({0x06}) +
                            "{A1234" + kTrailer);
}

// In "{C123456{B7" each digit pair after {C becomes one byte (12, 34, 56). {B switches back, so
// '7' goes out as a character. The count of 8 is 2 + 3 + 2 + 1 bytes.
TEST_F(Code1DPageTest, TypedCode128DataInCodeSetCIsPacked) {
  record_.barcode1D[1].type = 8;
  Run1D({[] { Choose(IDC_1DCODE_FONT, u"1D Code2"); }, [] { ReplaceText(IDC_1DCODE_DATA, u"{C123456{B7"); },
         [] { Click(IDC_1DCODE_PRINT); }});
  const std::string header = Bytes({0x1D, 0x77, 0x03, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, 0x49});
  EXPECT_EQ(Received(), Bytes({0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00}) + header + Bytes({0x00}) + header +
                            Bytes({0x08, 0x7B, 0x43, 12, 34, 56, 0x7B, 0x42, '7'}) + kTrailer);
}

// The name becomes the suffix of the instantiated test's name, type is the list entry chosen, and
// data is the text typed into the data box.
struct RefusedData {
  const char* name;
  const char16_t* type;
  std::u16string data;
};

class Code1DRefusalTest : public Code1DPageTest, public ::testing::WithParamInterface<RefusedData> {};

// Refused data must raise exactly one OK-only error box and leave the printer's port untouched.
TEST_P(Code1DRefusalTest, ShowsTheDataErrorAndSendsNothing) {
  const RefusedData& c = GetParam();
  Run1D({[&] { Choose(IDC_1DCODE_TYPE, c.type); }, [&] { ReplaceText(IDC_1DCODE_DATA, c.data); },
         [] { Click(IDC_1DCODE_PRINT); }});
  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"BarCode data error!");
  EXPECT_EQ(boxes[0].caption, u"Error");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
  EXPECT_TRUE(NothingReceived());
}

// The cases cover non-digits in UPC-A and EAN13, odd-length or non-digit code set C runs,
// characters outside the code page, 41 digits for GS1 DataBar Expanded, and 450 characters for
// Code39.
INSTANTIATE_TEST_SUITE_P(
    Data, Code1DRefusalTest,
    ::testing::Values(RefusedData{"LettersInUpcA", u"UPC-A", u"12345678901A"},
                      RefusedData{"OddCodeSetCRun", u"Code128", u"{C123"},
                      RefusedData{"LetterInCodeSetCRun", u"Code128", u"{C12A4"},
                      RefusedData{"TabInEan13", u"EAN13", u"123456\t789012"},
                      RefusedData{"OutsideTheCodePage", u"Code93", u"\u6761\u7801"},
                      RefusedData{"TooLongForGs1DataBar", u"GS1 DataBar Expanded", std::u16string(41, u'1')},
                      RefusedData{"MoreThanTheBuffer", u"Code39", std::u16string(450, u'A')}),
    [](const ::testing::TestParamInfo<RefusedData>& param) { return std::string(param.param.name); });

// Record 2 is set to 12 so that font 3 opens on GS1 DataBar Expanded. The final check shows that
// 12 is also what choosing Expanded on font 1 stores.
TEST_F(Code1DPageTest, TheGroupsFollowTheType) {
  record_.barcode1D[2].type = 12;
  Run1D({[] {
           // Changing to a GS1 DataBar type swaps the visible group, loads that type's sample data
           // and marks the sheet as changed.
           Choose(IDC_1DCODE_TYPE, u"GS1 DataBar Omnidirectional");
           EXPECT_FALSE(Visible(IDC_1DCODE_GENERAL_GROUP));
           EXPECT_FALSE(Visible(IDC_1DCODE_WIDTH));
           EXPECT_TRUE(Visible(IDC_1DCODE_GS1_GROUP));
           EXPECT_TRUE(Visible(IDC_1DCODE_GS1_ROW_HEIGHT));
           EXPECT_FALSE(Enabled(IDC_1DCODE_GS1_EXPANDED));
           EXPECT_EQ(ItemText(IDC_1DCODE_DATA), u"01234567890123");
           EXPECT_TRUE(ApplyEnabled());
         },
         [] {
           Choose(IDC_1DCODE_TYPE, u"GS1 DataBar Expanded");
           EXPECT_TRUE(Enabled(IDC_1DCODE_GS1_EXPANDED));
           // Clicking Composite is what enables the 2D row height box.
           Click(IDC_1DCODE_COMPOSITE);
           EXPECT_TRUE(Enabled(IDC_1DCODE_GS1_2D_ROW_HEIGHT));
         },
         [] {
           // The Composite click made on font 1 does not carry over: font 3 shows Independence
           // checked and its 2D row height disabled.
           Choose(IDC_1DCODE_FONT, u"1D Code3");  // a GS1 DataBar Expanded font
           EXPECT_TRUE(Visible(IDC_1DCODE_GS1_GROUP));
           EXPECT_TRUE(Checked(IDC_1DCODE_INDEPENDENCE));
           EXPECT_FALSE(Enabled(IDC_1DCODE_GS1_2D_ROW_HEIGHT));
           EXPECT_EQ(SelectedText(IDC_1DCODE_TYPE), u"GS1 DataBar Expanded");
         },
         [] {
           Choose(IDC_1DCODE_FONT, u"1D Code2");  // UPC-E
           EXPECT_TRUE(Visible(IDC_1DCODE_GENERAL_GROUP));
           EXPECT_FALSE(Visible(IDC_1DCODE_GS1_GROUP));
           EXPECT_EQ(ItemText(IDC_1DCODE_DATA), u"023456789012");
         }});
  EXPECT_EQ(record_.barcode1D[0].type, 12);
}

// Type 10 prints a GS1 block in place of the width and height commands. The 7 in that block is
// gs1RowHeight.
TEST_F(Code1DPageTest, AGs1DataBarFontPrintsItsBlock) {
  record_.barcode1D[0].type = 10;
  record_.barcode1D[0].gs1RowHeight = 7;
  Run1D({[] { Click(IDC_1DCODE_PRINT); }});
  EXPECT_EQ(Received(), Bytes({0x1D, 0x66, 0, 0x1D, 0x48, 0, 0x1D, 0x73, 2, 2, 7, 2, 1, 2, 1, 1, 0x1D, 0x6B, 0x0D}) +
                            "01234567890123" + kTrailer);
}

struct Clamp {
  int edit;
  const char16_t* typed;
  const char16_t* shown;
};

TEST_F(Code1DPageTest, EveryNumberIsClampedBeforeItIsStored) {
  const Clamp general[] = {{IDC_1DCODE_WIDTH, u"9", u"6"}, {IDC_1DCODE_HEIGHT, u"0", u"1"}};
  const Clamp gs1[] = {{IDC_1DCODE_GS1_WIDTH, u"0", u"1"},
                       {IDC_1DCODE_GS1_ROW_HEIGHT, u"300", u"250"},
                       {IDC_1DCODE_GS1_2D_ROW_HEIGHT, u"12", u"10"},
                       {IDC_1DCODE_GS1_SEPARATOR, u"0", u"1"}};
  std::vector<std::u16string> shown;
  std::vector<Step> steps;
  // Each lambda captures c by reference, and c is bound to an element of the array. The array
  // outlives Run1D, so the deferred steps still read their own case.
  for (const Clamp& c : general)
    steps.push_back([&] {
      Enter(c.edit, c.typed);
      shown.push_back(ItemText(c.edit));
    });
  // GS1 DataBar Limited with Composite shows the GS1 boxes and enables the 2D row height box
  // before they are typed into.
  steps.push_back([] {
    Choose(IDC_1DCODE_TYPE, u"GS1 DataBar Limited");
    Click(IDC_1DCODE_COMPOSITE);
  });
  for (const Clamp& c : gs1)
    steps.push_back([&] {
      Enter(c.edit, c.typed);
      shown.push_back(ItemText(c.edit));
    });
  Run1D(std::move(steps));
  // Each typed value beyond its range is replaced by the nearer bound: 9 becomes 6, 0 becomes 1,
  // 300 becomes 250, and 12 becomes 10.
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"6", u"1", u"1", u"250", u"10", u"1"}));
  const Barcode1DSettings& entry = record_.barcode1D[0];
  EXPECT_EQ(entry.elementWidth, 6);
  EXPECT_EQ(entry.charWidth, 48u);
  EXPECT_EQ(entry.elementHeight, 1u);
  EXPECT_EQ(entry.gs1ElementWidth, 1);
  EXPECT_EQ(entry.gs1RowHeight, 250u);
  EXPECT_EQ(entry.gs1TwoDRowHeight, 10u);
  EXPECT_EQ(entry.gs1SeparatorHeight, 1);
}

TEST_F(Code1DPageTest, TheHeightFollowsTheHriAndIsShownInMillimetresAndPoints) {
  std::u16string mm, points;
  bool fontsEnabled = true;
  // Font B is read and clicked while HRI is off, when the font buttons are disabled. It is clicked
  // again after HRI is set to both sides, and only that second click is stored.
  Run1D({[&] { fontsEnabled = Enabled(IDC_1DCODE_FONT_B); }, [] { Click(IDC_1DCODE_FONT_B); },
         [] { Choose(IDC_1DCODE_HRI_POSITION, u"Both above and below the barcode"); }, [] { Click(IDC_1DCODE_FONT_B); },
         [&] {
           mm = ItemText(IDC_1DCODE_MM);
           points = ItemText(IDC_1DCODE_POINT);
         }});
  EXPECT_FALSE(fontsEnabled) << "no HRI, no HRI font";
  const Barcode1DSettings& entry = record_.barcode1D[0];
  EXPECT_EQ(entry.hriPosition, 3);
  EXPECT_EQ(entry.hriFont, 1);
  EXPECT_EQ(entry.totalHeight, 197u) << "163 + 34 dots = 78.8 points, 79 points kept as 197 dots";
  EXPECT_EQ(mm, u" 27.8");
  EXPECT_EQ(points, u" 79.0");
}

TEST_F(Code1DPageTest, AnEmptyDataBoxDisablesPrint) {
  bool emptied = true, refilled = false;
  // Emptying the data box disables Print, and typing one character enables it again.
  Run1D({[] { ReplaceText(IDC_1DCODE_DATA, u""); }, [&] { emptied = Enabled(IDC_1DCODE_PRINT); },
         [] { TypeInto(IDC_1DCODE_DATA, u"1"); }, [&] { refilled = Enabled(IDC_1DCODE_PRINT); }});
  EXPECT_FALSE(emptied);
  EXPECT_TRUE(refilled);
}

TEST_F(Code1DPageTest, ApplyReportsToTheHostAndTheRecordKeepsTheChanges) {
  // Apply is pressed after the height changes, and the Apply button is expected to be greyed out
  // afterwards.
  Run1D({[] { ReplaceText(IDC_1DCODE_HEIGHT, u"80"); }, [] { PressButton(PSBTN_APPLYNOW); },
         [] { EXPECT_FALSE(ApplyEnabled()); }});
  EXPECT_EQ(record_.barcode1D[0].elementHeight, 80u);
  // With HRI off in the default record, the total height equals the element height of 80.
  EXPECT_EQ(record_.barcode1D[0].totalHeight, 80u);
  // Apply sends the host exactly one SET_RESULT carrying CPSUI_OK for this page's handle.
  EXPECT_EQ(HostCalls(),
            (std::vector<HostCall>{{HostSheetHandle(), CPSFUNC_SET_RESULT, context_.pageHandle, CPSUI_OK}}));
}

TEST_F(Code1DPageTest, ARepaintShowsTheLanguageChosenMeanwhile) {
  std::u16string width, position, expanded;
  // UseLanguage supplies new strings under the [1DCODE] section. The page shows them only after
  // the repaint that follows.
  Run1D({[&, this] {
    UseLanguage(u"PT_Wvx3364.res",
                u"[1DCODE]\r\nRC_STATIC_1DCODE_WIDTH=Largura do m\u00F3dulo:\r\n"
                u"RC_STATIC_1DCODE_POSITION1=N\u00E3o impresso\r\nRC_CMB_AI2=Aplicar identificadores\r\n");
    Repaint(Page());
    width = ItemText(IDC_1DCODE_WIDTH_LABEL);
    position = SelectedText(IDC_1DCODE_HRI_POSITION);
    expanded = SelectedText(IDC_1DCODE_GS1_EXPANDED);
  }});
  EXPECT_EQ(width, u"Largura do m\u00F3dulo:");
  EXPECT_EQ(position, u"N\u00E3o impresso") << "the list is rebuilt with its selection kept";
  EXPECT_EQ(expanded, u"Aplicar identificadores");
}

}  // namespace
