// The Main page as it opens in the document sheet: the sheet's pages in order, the template with its
// geometry, texts and states for a record of defaults, the print-as-graphics lock for each reason that
// forces it, and the paper list taken from the host's form option and the stored paper name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "pages/code_1d_page.h"
#include "pages/code_2d_page.h"
#include "pages/main_page.h"
#include "pages/operation_page.h"
#include "pages/tests/main_sheet_fixture.h"
#include "pages/version_page.h"
#include "pages/watermark_page.h"
#include "prsht.h"
#include "winuser.h"

namespace {

class MainPageOpeningTest : public MainSheetTest {
 protected:
  // Only Start is called, so record_ keeps the defaults that kTemplate describes.
  void SetUp() override { Start(); }
};

struct TemplateControl {
  int id;
  RECT dialogUnits;  // x, y, width, height
  const WCHAR* text;
  // Compared with the control's own WS_VISIBLE bit rather than IsWindowVisible, which also depends
  // on whether the parent is shown.
  bool visible;
  bool enabled;
};

// A record of defaults: no zoom, no log; the driver log folder on drive C:.
const TemplateControl kTemplate[] = {
    {IDC_MAIN_DOCUMENT_GROUP, {8, 61, 257, 84}, u"Document Setting", true, true},
    {IDC_MAIN_AS_GRAPHICS_LABEL, {21, 83, 98, 8}, u"Print all text as graphics image:", true, true},
    {IDC_MAIN_AS_GRAPHICS_YES, {136, 83, 32, 10}, u"Yes", true, true},
    {IDC_MAIN_AS_GRAPHICS_NO, {197, 83, 32, 10}, u"No", true, true},
    {IDC_MAIN_ZOOM, {29, 117, 91, 10}, u"Zoom Printing", true, true},
    {IDC_MAIN_SCALE_LABEL, {128, 117, 28, 8}, u"Scale:", true, false},
    {IDC_MAIN_SCALE, {161, 115, 38, 14}, u"100", true, false},
    {IDC_MAIN_SCALE_SPIN, {200, 115, 11, 14}, nullptr, true, false},
    {IDC_MAIN_ROTATE_GROUP, {42, 62, 106, 55}, u"Rotate", false, true},
    {IDC_MAIN_ROTATE_NORMAL, {42, 61, 38, 10}, u"Normal", false, true},
    {IDC_MAIN_ROTATE_180, {55, 61, 89, 10}, u"Rotate by 180 Degrees", false, true},
    {IDC_MAIN_ROTATE_NORMAL_PICTURE, {53, 66, 52, 48}, nullptr, false, true},
    {IDC_MAIN_PAPER_LABEL, {7, 153, 84, 8}, u"Paper Size:", true, true},
    {IDC_MAIN_PAPER, {97, 151, 126, 174}, nullptr, true, true},
    {IDC_MAIN_LANGUAGE_LABEL, {6, 179, 85, 8}, u"Language:", true, true},
    {IDC_MAIN_LANGUAGE, {97, 177, 126, 174}, nullptr, true, true},
    {IDC_MAIN_ROTATE_180_PICTURE, {72, 66, 52, 48}, nullptr, false, true},
    {IDC_MAIN_UPDATE_LANGUAGE, {97, 197, 124, 14}, u"Update Language From Web", false, true},
    {IDC_MAIN_LOG_GROUP, {8, 3, 257, 56}, u"Driver LOG", true, true},
    {IDC_MAIN_LOG, {21, 14, 83, 10}, u"Record driver data", true, true},
    {IDC_MAIN_LOG_FOLDER, {21, 26, 121, 14}, u"C:\\ORVADriverlog\\ThermalWvx3364", true, false},
    {IDC_MAIN_LOG_BROWSE, {147, 25, 50, 14}, u"Browse...", true, false},
    {IDC_MAIN_LOG_VIEWER, {209, 25, 50, 14}, u"Viewer", true, false},
    {IDC_MAIN_LOG_PRN, {83, 45, 43, 10}, u"Prn Files", true, false},
    {IDC_MAIN_LOG_BMP, {135, 45, 46, 10}, u"Bmp Files", true, false},
    {IDC_MAIN_LOG_JPEG, {191, 45, 47, 10}, u"Jpeg Files", true, false},
    {IDC_MAIN_LOG_SAVE_AS, {12, 44, 66, 9}, u"Save log as:", true, true},
};

// These two are drop-down lists, whose template height is that of the open list, so their height
// is not compared.
bool IsComboBox(int id) {
  return id == IDC_MAIN_PAPER || id == IDC_MAIN_LANGUAGE;
}

// Each template rectangle is scaled by MapDialogRect on the page, while each control's screen
// rectangle is mapped into the page's client coordinates; left and top are then compared with the
// scaled x and y, and width and height with the scaled third and fourth fields.
void ExpectTemplate() {
  const HWND page = MainSheetTest::MainPage();
  ASSERT_NE(page, nullptr);
  for (const TemplateControl& c : kTemplate) {
    SCOPED_TRACE(c.id);
    const HWND control = MainSheetTest::Control(c.id);
    ASSERT_NE(control, nullptr);
    RECT expected = c.dialogUnits;  // position and size are converted each on its own, as dialogs do
    MapDialogRect(page, &expected);
    RECT actual{};
    GetWindowRect(control, &actual);
    // A null source window means screen coordinates; the RECT is handed over as its two corner
    // POINTs.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    // expected.right holds the scaled width, not a right edge, because the template stores width
    // and height.
    EXPECT_EQ(actual.right - actual.left, expected.right);
    if (!IsComboBox(c.id)) {  // a drop-down list is as high as its closed box; the template gives the list's
      EXPECT_EQ(actual.bottom - actual.top, expected.bottom);
    }
    if (c.text) {
      EXPECT_EQ(MainSheetTest::TextOf(control), c.text);
    }
    EXPECT_EQ((GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0, c.visible);
    // IsWindowEnabled returns a BOOL, so it is turned into bool before comparing.
    EXPECT_EQ(IsWindowEnabled(control) != FALSE, c.enabled);
  }
}

struct StyleCase {
  int id;
  // All bits given here must be set; other style bits may also be present.
  LONG_PTR style;
  // Chooses GWL_EXSTYLE instead of GWL_STYLE, as for the zoom check box's WS_EX_TRANSPARENT.
  bool exStyle;
};

const StyleCase kStyles[] = {
    {IDC_MAIN_AS_GRAPHICS_YES, BS_AUTORADIOBUTTON | WS_GROUP, false},
    {IDC_MAIN_AS_GRAPHICS_NO, BS_AUTORADIOBUTTON, false},
    {IDC_MAIN_ZOOM, BS_AUTOCHECKBOX, false},
    {IDC_MAIN_ZOOM, WS_EX_TRANSPARENT, true},
    {IDC_MAIN_SCALE, ES_NUMBER | ES_CENTER, false},
    {IDC_MAIN_SCALE_SPIN, UDS_SETBUDDYINT, false},
    {IDC_MAIN_PAPER_LABEL, SS_RIGHT, false},
    {IDC_MAIN_LANGUAGE_LABEL, SS_RIGHT, false},
    {IDC_MAIN_PAPER, CBS_DROPDOWNLIST, false},
    {IDC_MAIN_LANGUAGE, CBS_DROPDOWNLIST, false},
    {IDC_MAIN_ROTATE_NORMAL_PICTURE, SS_BITMAP, false},
    {IDC_MAIN_ROTATE_180_PICTURE, SS_BITMAP, false},
    {IDC_MAIN_LOG_FOLDER, ES_READONLY, false},
};

void ExpectStyles() {
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(c.id);
    const LONG_PTR style = GetWindowLongPtrW(MainSheetTest::Control(c.id), c.exStyle ? GWL_EXSTYLE : GWL_STYLE);
    // A masked compare: with ES_NUMBER | ES_CENTER, a missing bit on either side fails the case.
    EXPECT_EQ(style & c.style, c.style);
  }
  // UDS_SETBUDDYINT alone is not enough; the spin's buddy must be the scale edit itself.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(MainSheetTest::Control(IDC_MAIN_SCALE_SPIN), UDM_GETBUDDY, 0, 0)),
            MainSheetTest::Control(IDC_MAIN_SCALE));
  for (int picture : {IDC_MAIN_ROTATE_NORMAL_PICTURE, IDC_MAIN_ROTATE_180_PICTURE}) {
    // A non-zero STM_GETIMAGE result shows a bitmap was loaded into each picture, even though both
    // start hidden.
    EXPECT_NE(SendMessageW(MainSheetTest::Control(picture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << picture;
  }
}

TEST_F(MainPageOpeningTest, ThePagesFollowTheHostsAndMainOpensWithItsTemplate) {
  std::vector<std::u16string> titles;
  // The checks run inside the first step, while the sheet is open and the Main page is shown.
  const INT_PTR result = RunDocumentSheet({[&] {
                                             titles = TabTitles(DocumentSheet());
                                             ExpectTemplate();
                                             ExpectStyles();
                                             // Defaults select No for print as graphics, Normal
                                             // rotation and leave the log unchecked.
                                             EXPECT_TRUE(Checked(IDC_MAIN_AS_GRAPHICS_NO));
                                             EXPECT_FALSE(Checked(IDC_MAIN_AS_GRAPHICS_YES));
                                             EXPECT_TRUE(Checked(IDC_MAIN_ROTATE_NORMAL));
                                             EXPECT_FALSE(Checked(IDC_MAIN_LOG));
                                           },
                                           [] { PropSheet_PressButton(DocumentSheet(), PSBTN_CANCEL); }});
  // The sheet ended by Cancel gives 0 here.
  EXPECT_EQ(result, 0);
  // The host's Layout and Paper/Quality pages come first, then Main, then the plugin's own pages
  // in this order.
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"Layout", u"Paper/Quality", u"Main", WatermarkPageTitle(),
                                                 OperationPageTitle(), Code1DPageTitle(), Code2DPageTitle(),
                                                 VersionPageTitle()}));
}

// Print as graphics as the page shows it for a record: forced to Yes and locked while zoom printing,
// rotation or a watermark is on.
struct LockCase {
  const char* name;
  // Record values written before the sheet opens; a watermarkMode of 1 is the image case and 2 the
  // text case in the table.
  BYTE printAsGraphics, zoomEnabled, rotate180, watermarkMode;
  // yes and locked are the expected states of the two radio buttons, and scaleEnabled that of the
  // scale edit, spin and label.
  bool yes, locked, scaleEnabled;
};

// For example, the rotation case has printAsGraphics 0 yet expects Yes shown and both radios
// disabled, while the scale stays disabled because zoom is off.
const LockCase kLockCases[] = {
    {"no", 0, 0, 0, 0, false, false, false},
    {"yes", 1, 0, 0, 0, true, false, false},
    {"zoom", 1, 1, 0, 0, true, true, true},
    {"rotation", 0, 0, 1, 0, true, true, false},
    {"image watermark", 0, 0, 0, 1, true, true, false},
    {"text watermark", 1, 0, 0, 2, true, true, false},
};

TEST_F(MainPageOpeningTest, PrintAsGraphicsIsLockedOnYesWhileAnythingForcesIt) {
  for (const LockCase& c : kLockCases) {
    SCOPED_TRACE(c.name);
    // Only these four fields change per case; the rest of the record keeps Start's defaults.
    record_.printAsGraphics = c.printAsGraphics;
    record_.zoomEnabled = c.zoomEnabled;
    record_.rotate180 = c.rotate180;
    record_.watermarkMode = c.watermarkMode;
    RunDocumentSheet({[&] {
                        EXPECT_EQ(Checked(IDC_MAIN_AS_GRAPHICS_YES), c.yes);
                        EXPECT_EQ(Checked(IDC_MAIN_AS_GRAPHICS_NO), !c.yes);
                        EXPECT_EQ(Enabled(IDC_MAIN_AS_GRAPHICS_YES), !c.locked);
                        EXPECT_EQ(Enabled(IDC_MAIN_AS_GRAPHICS_NO), !c.locked);
                        EXPECT_EQ(Checked(IDC_MAIN_ZOOM), c.zoomEnabled != 0);
                        // The scale edit, its spin and its label follow the zoom setting, not the
                        // lock.
                        EXPECT_EQ(Enabled(IDC_MAIN_SCALE), c.scaleEnabled);
                        EXPECT_EQ(Enabled(IDC_MAIN_SCALE_SPIN), c.scaleEnabled);
                        EXPECT_EQ(Enabled(IDC_MAIN_SCALE_LABEL), c.scaleEnabled);
                        EXPECT_EQ(Checked(IDC_MAIN_ROTATE_180), c.rotate180 != 0);
                      },
                      [] { PropSheet_PressButton(DocumentSheet(), PSBTN_CANCEL); }});
  }
}

// The paper list: the host's form values in order; the stored name chooses when the page opens, and the
// host's current form when the sheet shows the page.
struct PaperCase {
  const char* name;
  // Copied into the record's paper name before the sheet runs; the empty text stands for no stored
  // name.
  const WCHAR* paperSizeName;
  // The Sel the host's form option starts with.
  LONG hostSelection;
  // The index the page picked from the stored name while opening, or CB_ERR when none matched.
  LRESULT atOpening;
  // The combo box selection once the sheet has shown the page.
  LRESULT shown;
};

// In the second case the lower-case prefix selects entry 1 at opening, yet the host's selection 0
// is shown; in the third no entry matches, so nothing is chosen at opening.
const PaperCase kPaperCases[] = {
    {"no stored name", u"", 2, 2, 2},
    {"stored name, any case, a prefix", u"roll paper 58", 0, 1, 0},
    {"stored name of a form that is gone", u"A5 Transverse", 1, CB_ERR, 1},
};

TEST_F(MainPageOpeningTest, ThePaperListComesFromTheHostsFormOption) {
  for (const PaperCase& c : kPaperCases) {
    SCOPED_TRACE(c.name);
    // Up to 31 units are copied and the terminator is written right after the copied name, since
    // copy adds none.
    std::u16string(c.paperSizeName).copy(record_.paperSizeName, 31);
    record_.paperSizeName[std::u16string_view(c.paperSizeName).size()] = 0;
    // The paper option sits second in options_, behind the density option.
    options_ = {DensityOption(), PaperOption(c.hostSelection)};
    std::vector<std::u16string> papers;
    LRESULT shown = CB_ERR;
    RunDocumentSheet({[&] {
                        papers = Entries(IDC_MAIN_PAPER);
                        shown = Selection(IDC_MAIN_PAPER);
                      },
                      [] { PropSheet_PressButton(DocumentSheet(), PSBTN_CANCEL); }});
    // The list holds the form option's values in their order, for every case.
    EXPECT_EQ(papers, PaperOption().values);
    // Read after the sheet has closed; the value was kept when the page opened.
    EXPECT_EQ(PaperSelectionAtOpening(), c.atOpening);
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
