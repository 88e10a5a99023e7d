// The Water Mark page as it opens: its template, texts and lists, the controls set from the record for each
// kind, the TrueType faces of the machine; the kind chosen by the person with the message about printing as
// graphics; and the repaint that follows a language change.
#include "pages/watermark_page.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/plugin_state.h"
#include "imaging/watermark_text.h"
#include "pages/tests/watermark_sheet_fixture.h"
#include "prsht.h"
#include "text/text_lookup.h"

namespace {

using Strings = std::vector<std::u16string>;

// The style list's entries in order; the record's watermarkFontStyle is the index into it, so
// style 3 selects "Bold Italic".
const Strings kStyles = {u"Regular", u"Italic", u"Bold", u"Bold Italic"};
// The ten print positions in list order; the record's watermarkPosition is the index, so position
// 9 selects "Tiled".
const Strings kPositions = {u"Left-Top",     u"Center-Top",  u"Right-Top",     u"Left-Middle",  u"Center-Middle",
                            u"Right-Middle", u"Left-Bottom", u"Center-Bottom", u"Right-Bottom", u"Tiled"};
// The fixed entries of the text combo box. The repaint test expects them unchanged after the
// language changes.
const Strings kTexts = {u"CONFIDENTIAL", u"DO NOT COPY", u"TOP SECRET", u"DRAFT",
                        u"PROOF",        u"FINAL",       u"COPY",       u"FILE COPY"};

// One control of the page's dialog template as the live page must show it after opening.
struct TemplateControl {
  int id;
  const WCHAR* className;
  RECT dialogUnits;  // x, y, width, height; a combo box's height is its dropped height
  // Null when the control's text is not compared.
  const WCHAR* text;
};

// Each row is checked against the open page for its class name, its position and width mapped from
// dialog units, its height (except for combo boxes), and its text. The font-size edit and its spin
// are checked on their own after the loop, since the two share one box.
const TemplateControl kTemplate[] = {
    {IDC_WATERMARK_RADIO_NO, u"Button", {7, 6, 150, 10}, u"No Water Mark"},
    {IDC_WATERMARK_RADIO_IMAGE, u"Button", {7, 19, 150, 10}, u"Image Water Mark"},
    {IDC_WATERMARK_BITMAP_LABEL, u"Static", {19, 34, 42, 8}, u"Bitmap:"},
    {IDC_WATERMARK_BITMAP_PATH, u"Edit", {62, 32, 101, 12}, u""},
    {IDC_WATERMARK_BROWSE, u"Button", {113, 46, 50, 14}, u"Browse..."},
    {IDC_WATERMARK_RADIO_TEXT, u"Button", {7, 64, 150, 10}, u"Text Water Mark"},
    {IDC_WATERMARK_TEXT_LABEL, u"Static", {19, 79, 42, 8}, u"Text:"},
    {IDC_WATERMARK_TEXT, u"ComboBox", {62, 77, 101, 90}, u"CONFIDENTIAL"},
    {IDC_WATERMARK_FONT_LABEL, u"Static", {19, 95, 42, 8}, u"Font Type:"},
    {IDC_WATERMARK_FONT, u"ComboBox", {62, 93, 101, 120}, nullptr},
    {IDC_WATERMARK_STYLE_LABEL, u"Static", {19, 111, 42, 8}, u"Font Style:"},
    {IDC_WATERMARK_STYLE, u"ComboBox", {62, 109, 101, 60}, u"Regular"},
    {IDC_WATERMARK_FONTSIZE_LABEL, u"Static", {19, 127, 42, 8}, u"Font Size:"},
    {IDC_WATERMARK_ANGLE_LABEL, u"Static", {19, 144, 38, 8}, u"Angle:"},
    {IDC_WATERMARK_ANGLE, TRACKBAR_CLASSW, {58, 141, 86, 14}, nullptr},
    {IDC_WATERMARK_ANGLE_VALUE, u"Static", {145, 144, 18, 8}, u"45"},
    {IDC_WATERMARK_POSITION_LABEL, u"Static", {7, 165, 54, 8}, u"Print Position:"},
    {IDC_WATERMARK_POSITION, u"ComboBox", {62, 163, 101, 130}, u"Center-Middle"},
    {IDC_WATERMARK_SIZE_LABEL, u"Static", {7, 182, 50, 8}, u"Size:"},
    {IDC_WATERMARK_SIZE, TRACKBAR_CLASSW, {58, 179, 86, 14}, nullptr},
    {IDC_WATERMARK_SIZE_VALUE, u"Static", {145, 182, 18, 8}, u"100"},
    {IDC_WATERMARK_BRIGHTNESS_LABEL, u"Static", {7, 199, 50, 8}, u"Brightness:"},
    {IDC_WATERMARK_BRIGHTNESS, TRACKBAR_CLASSW, {58, 196, 86, 14}, nullptr},
    {IDC_WATERMARK_BRIGHTNESS_VALUE, u"Static", {145, 199, 18, 8}, u"50"},
    {IDC_WATERMARK_PREVIEW, u"Static", {170, 6, 98, 204}, nullptr},
};

// The kind's controls and the three common ones, enabled or not.
struct KindState {
  // Whether the image group, the text group and the common group (position, size, brightness) are
  // enabled.
  bool image, text, common;
};

// Reads one control of each group and expects every other control in that group to agree with it.
// A half-enabled group therefore fails inside this helper, and the caller only compares the three
// representatives.
KindState EnabledControls() {
  using T = WatermarkSheetTest;
  const bool image = T::Enabled(IDC_WATERMARK_BITMAP_PATH);
  EXPECT_EQ(T::Enabled(IDC_WATERMARK_BROWSE), image);
  const bool text = T::Enabled(IDC_WATERMARK_TEXT);
  for (int id : {IDC_WATERMARK_FONT, IDC_WATERMARK_STYLE, IDC_WATERMARK_FONTSIZE, IDC_WATERMARK_FONTSIZE_SPIN,
                 IDC_WATERMARK_ANGLE})
    EXPECT_EQ(T::Enabled(id), text) << id;
  const bool common = T::Enabled(IDC_WATERMARK_POSITION);
  EXPECT_EQ(T::Enabled(IDC_WATERMARK_SIZE), common);
  EXPECT_EQ(T::Enabled(IDC_WATERMARK_BRIGHTNESS), common);
  return {image, text, common};
}

// Expects exactly one of the three kind radios to be checked and returns its id. When none is
// checked the result is -1, and the count expectation has already failed.
int CheckedKind() {
  using T = WatermarkSheetTest;
  int checked = -1, count = 0;
  for (int id : {IDC_WATERMARK_RADIO_NO, IDC_WATERMARK_RADIO_IMAGE, IDC_WATERMARK_RADIO_TEXT})
    if (T::Checked(id)) checked = id, ++count;
  EXPECT_EQ(count, 1);
  return checked;
}

// The face names WatermarkFaceNames gives for the screen's DC; the font combo box is compared
// against this list. The DC is released before returning.
std::vector<std::u16string> MachineFaces() {
  const HDC dc = GetDC(nullptr);
  auto faces = WatermarkFaceNames(dc);
  ReleaseDC(nullptr, dc);
  return faces;
}

class WatermarkPageTest : public WatermarkSheetTest {};

TEST_F(WatermarkPageTest, TheTemplateHoldsEveryControlWithItsGeometryAndDefaultTexts) {
  RunSheet({[] {
              for (const TemplateControl& c : kTemplate) {
                SCOPED_TRACE(c.id);
                const HWND control = Item(c.id);
                ASSERT_NE(control, nullptr);
                WCHAR className[64] = {};
                GetClassNameW(control, className, 64);
                EXPECT_EQ(std::u16string(className), c.className);
                // MapDialogRect scales all four fields by the dialog's base units, so right and
                // bottom now hold the mapped width and height rather than edges.
                RECT expected = c.dialogUnits;  // mapped as x, y, width, height
                MapDialogRect(Page(), &expected);
                RECT actual{};
                GetWindowRect(control, &actual);
                // Two points convert the screen rectangle into the page's client coordinates,
                // which is where MapDialogRect's results lie.
                MapWindowPoints(nullptr, Page(), reinterpret_cast<POINT*>(&actual), 2);
                EXPECT_EQ(actual.left, expected.left);
                EXPECT_EQ(actual.top, expected.top);
                EXPECT_EQ(actual.right - actual.left, expected.right);
                // A combo box's template height is its dropped-list height, which the closed
                // window does not show, so only its width is compared.
                if (std::u16string(className) != u"ComboBox") {
                  EXPECT_EQ(actual.bottom - actual.top, expected.bottom);
                }
                if (c.text) {
                  EXPECT_EQ(ItemText(c.id), c.text);
                }
              }
              // The size box in dialog units: x 62, y 125, width 40, height 12. The edit starts at
              // its left edge, the spin begins where the edit ends, and the spin's right edge
              // lands at left plus width.
              RECT sizeBox = {62, 125, 40, 12};  // the edit with its arrows at its right
              MapDialogRect(Page(), &sizeBox);
              RECT edit{}, spin{};
              GetWindowRect(Item(IDC_WATERMARK_FONTSIZE), &edit);
              GetWindowRect(Item(IDC_WATERMARK_FONTSIZE_SPIN), &spin);
              MapWindowPoints(nullptr, Page(), reinterpret_cast<POINT*>(&edit), 2);
              MapWindowPoints(nullptr, Page(), reinterpret_cast<POINT*>(&spin), 2);
              EXPECT_EQ(edit.left, sizeBox.left);
              EXPECT_EQ(edit.right, spin.left);
              EXPECT_EQ(spin.right, sizeBox.left + sizeBox.right);
              // The font size shown for the default record that FillDefaults writes.
              EXPECT_EQ(ItemText(IDC_WATERMARK_FONTSIZE), u"50");
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

TEST_F(WatermarkPageTest, TheListsHoldTheirEntriesInOrderAndTheFacesAsTheSystemListsThem) {
  RunSheet({[] {
              EXPECT_EQ(Entries(IDC_WATERMARK_TEXT), kTexts);
              EXPECT_EQ(Entries(IDC_WATERMARK_STYLE), kStyles);
              EXPECT_EQ(Entries(IDC_WATERMARK_POSITION), kPositions);
              const auto faces = MachineFaces();
              ASSERT_FALSE(faces.empty());
              EXPECT_EQ(Entries(IDC_WATERMARK_FONT), faces);
              // The default record names no face: the first is shown.
              EXPECT_EQ(Selection(IDC_WATERMARK_FONT), 0);
              // Upper ends of the slider ranges: angle 360, size 100, brightness 255.
              EXPECT_EQ(SendMessageW(Item(IDC_WATERMARK_ANGLE), TBM_GETRANGEMAX, 0, 0), 360);
              EXPECT_EQ(SendMessageW(Item(IDC_WATERMARK_SIZE), TBM_GETRANGEMAX, 0, 0), 100);
              EXPECT_EQ(SendMessageW(Item(IDC_WATERMARK_BRIGHTNESS), TBM_GETRANGEMAX, 0, 0), 255);
              int low = 0, high = 0;
              // UDM_GETRANGE32 writes the spin's bounds through the two pointers.
              SendMessageW(Item(IDC_WATERMARK_FONTSIZE_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                           reinterpret_cast<LPARAM>(&high));
              EXPECT_EQ(low, 8);
              EXPECT_EQ(high, 72);
              // Filling the controls when the page opens does not count as a change, so Apply
              // stays disabled.
              EXPECT_FALSE(ApplyEnabled());
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

struct KindCase {
  const char* name;
  BYTE mode;
  int checked;
  KindState enabled;
};

// Each case sets the record's kind and opens a fresh sheet, because the page reads the record only
// when it opens.
TEST_F(WatermarkPageTest, TheRecordsKindChoosesTheRadioButtonAndTheEnabledControls) {
  // A mode outside 0 to 2, such as 7, must open like mode 0: "No Water Mark" checked and every
  // group disabled.
  const KindCase cases[] = {
      {"none", 0, IDC_WATERMARK_RADIO_NO, {false, false, false}},
      {"image", 1, IDC_WATERMARK_RADIO_IMAGE, {true, false, true}},
      {"text", 2, IDC_WATERMARK_RADIO_TEXT, {false, true, true}},
      {"unknown kind", 7, IDC_WATERMARK_RADIO_NO, {false, false, false}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    record_.watermarkMode = c.mode;
    RunSheet({[&] {
                EXPECT_EQ(CheckedKind(), c.checked);
                const KindState enabled = EnabledControls();
                EXPECT_EQ(enabled.image, c.enabled.image);
                EXPECT_EQ(enabled.text, c.enabled.text);
                EXPECT_EQ(enabled.common, c.enabled.common);
              },
              [] { PressButton(PSBTN_CANCEL); }});
  }
}

TEST_F(WatermarkPageTest, TheControlsShowTheRecordsValues) {
  const auto faces = MachineFaces();
  // At least two faces are needed so that the chosen face is not simply the first entry, which the
  // default record would show anyway.
  ASSERT_GE(faces.size(), 2u);
  const std::u16string face = faces[1];
  record_.watermarkMode = 2;
  // Only the characters are copied; whatever follows them in the record's arrays is left as it
  // was.
  std::copy_n(u"SAMPLE", 6, record_.watermarkText);
  std::copy_n(face.c_str(), 4, record_.watermarkFont);  // the first entry that begins so is chosen
  std::copy_n(u"C:\\Pictures\\logo.bmp", 20, record_.watermarkBitmap);
  record_.watermarkFontSize = 30;
  record_.watermarkFontStyle = 3;
  record_.watermarkAngle = 270;
  record_.watermarkPosition = 9;
  record_.watermarkSize = 40;
  record_.watermarkBrightness = 200;
  RunSheet({[&] {
              EXPECT_EQ(ItemText(IDC_WATERMARK_TEXT), u"SAMPLE");
              // The record holds only four characters of face, so the expected selection is the
              // first face that shares those four characters. That face can come before index 1.
              const auto prefixMatch = std::find_if(faces.begin(), faces.end(), [&](const std::u16string& f) {
                return f.compare(0, 4, face, 0, 4) == 0;
              });
              EXPECT_EQ(Selection(IDC_WATERMARK_FONT), prefixMatch - faces.begin());
              EXPECT_EQ(ItemText(IDC_WATERMARK_BITMAP_PATH), u"C:\\Pictures\\logo.bmp");
              EXPECT_EQ(ItemText(IDC_WATERMARK_FONTSIZE), u"30");
              EXPECT_EQ(Selection(IDC_WATERMARK_STYLE), 3);
              EXPECT_EQ(Selection(IDC_WATERMARK_POSITION), 9);
              EXPECT_EQ(SliderPos(IDC_WATERMARK_ANGLE), 270);
              EXPECT_EQ(SliderPos(IDC_WATERMARK_SIZE), 40);
              EXPECT_EQ(SliderPos(IDC_WATERMARK_BRIGHTNESS), 200);
              // The value labels beside the sliders show the slider positions as text.
              EXPECT_EQ(ItemText(IDC_WATERMARK_ANGLE_VALUE), u"270");
              EXPECT_EQ(ItemText(IDC_WATERMARK_SIZE_VALUE), u"40");
              EXPECT_EQ(ItemText(IDC_WATERMARK_BRIGHTNESS_VALUE), u"200");
              // Showing the record's values leaves Apply disabled.
              EXPECT_FALSE(ApplyEnabled());
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

// The message about printing as graphics comes with the first image or text watermark, and again once
// "No Water Mark" has turned printing as graphics off.
TEST_F(WatermarkPageTest, ChoosingAWatermarkTellsOnceThatTextWillBePrintedAsGraphics) {
  // One click and what must hold after it. messages is the running count of boxes shown so far,
  // and cleared is the plugin's watermarkCleared flag.
  struct Choice {
    int radio;
    BYTE mode;
    BYTE printAsGraphics;
    std::size_t messages;
    bool cleared;
  };
  // Trace: the first image click turns on printing as graphics and shows box 1. The text and image
  // clicks that follow show nothing new. "No Water Mark" sets mode 0 and printAsGraphics 0, sets
  // cleared, and shows no box. The last text click then shows box 2.
  const Choice choices[] = {
      {IDC_WATERMARK_RADIO_IMAGE, 1, 1, 1, false}, {IDC_WATERMARK_RADIO_TEXT, 2, 1, 1, false},
      {IDC_WATERMARK_RADIO_IMAGE, 1, 1, 1, false}, {IDC_WATERMARK_RADIO_NO, 0, 0, 1, true},
      {IDC_WATERMARK_RADIO_TEXT, 2, 1, 2, true},
  };
  std::vector<Step> steps;
  for (const Choice& c : choices)
    steps.push_back([this, &c] {
      SCOPED_TRACE(c.radio);
      Click(c.radio);
      EXPECT_EQ(record_.watermarkMode, c.mode);
      EXPECT_EQ(record_.printAsGraphics, c.printAsGraphics);
      EXPECT_EQ(vwin::user::shown_message_boxes().size(), c.messages);
      EXPECT_EQ(Plugin().watermarkCleared, c.cleared);
      EXPECT_EQ(CheckedKind(), c.radio);
      const KindState enabled = EnabledControls();
      EXPECT_EQ(enabled.image, c.mode == 1);
      EXPECT_EQ(enabled.text, c.mode == 2);
      // Position, size and brightness are enabled for both watermark kinds and disabled only for
      // mode 0.
      EXPECT_EQ(enabled.common, c.mode != 0);
      // Every click enables Apply, including the click on "No Water Mark".
      EXPECT_TRUE(ApplyEnabled());
    });
  steps.push_back([] { PressButton(PSBTN_CANCEL); });
  RunSheet(steps);
  // Every box shown during the steps is the same information message.
  for (const auto& box : vwin::user::shown_message_boxes()) {
    EXPECT_EQ(box.caption, u"Information");
    EXPECT_EQ(box.text, u"All Text will be printed as graphics image!");
    EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  }
}

// When the record already prints as graphics, choosing a text watermark sets mode 2 without any
// message.
TEST_F(WatermarkPageTest, ARecordPrintingAsGraphicsAlreadyShowsNoMessage) {
  record_.printAsGraphics = 1;
  RunSheet({[] { Click(IDC_WATERMARK_RADIO_TEXT); }, [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
  EXPECT_EQ(record_.watermarkMode, 2);
}

// A repaint reads the current language again: captions change, the style and position lists are rebuilt
// in the new language keeping their selections, the text box's fixed entries stay.
TEST_F(WatermarkPageTest, ARepaintShowsTheLanguageChosenMeanwhile) {
  // Style 2 and position 9 are chosen so that the translated entries are the selected ones. The
  // language file's keys count from one, so FONTSTYLE3 names index 2 and POSITION10 names index 9.
  record_.watermarkMode = 2;
  record_.watermarkFontStyle = 2;
  record_.watermarkPosition = 9;
  // The new language file gives only some keys; "Image Water Mark" has none, so it keeps its
  // English text. The quotes around the brightness value are not shown on the page.
  WriteIni(UserFile(u"PT_Wvx3364.res"),
           u"[WATERMARK]\r\nRC_RADIO_NO=Sem marca d'água\r\nRC_STATIC_WATERMARK_TEXT=Texto:\r\n"
           u"RC_STATIC_WATERMARK_FONTSTYLE3=Negrito\r\nRC_STATIC_WATERMARK_POSITION10=Lado a lado\r\n"
           u"RC_STATIC_WATERMARK_BRIGHTNESS=\"Brilho:\"\r\n");
  RunSheet({[] {
              // The language is switched only after the page is open, so only the repaint can pick
              // it up.
              SetLanguageValue(kIsFirstRunValue, u"FALSE");
              SetLanguageValue(kLanguageValue, u"PT_Wvx3364.res");
              Repaint();
              EXPECT_EQ(ItemText(IDC_WATERMARK_RADIO_NO), u"Sem marca d'água");
              EXPECT_EQ(ItemText(IDC_WATERMARK_TEXT_LABEL), u"Texto:");
              EXPECT_EQ(ItemText(IDC_WATERMARK_BRIGHTNESS_LABEL), u"Brilho:");
              EXPECT_EQ(ItemText(IDC_WATERMARK_RADIO_IMAGE), u"Image Water Mark");
              EXPECT_EQ(Entries(IDC_WATERMARK_STYLE), (Strings{u"Regular", u"Italic", u"Negrito", u"Bold Italic"}));
              EXPECT_EQ(Selection(IDC_WATERMARK_STYLE), 2);
              EXPECT_EQ(Entries(IDC_WATERMARK_POSITION).back(), u"Lado a lado");
              EXPECT_EQ(Selection(IDC_WATERMARK_POSITION), 9);
              EXPECT_EQ(Entries(IDC_WATERMARK_TEXT), kTexts);
              EXPECT_FALSE(ApplyEnabled());
            },
            [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(std::u16string(WatermarkPageTitle()), u"Water Mark");
}

TEST_F(WatermarkPageTest, TheControlsOfATextWatermarkShowTheirTooltips) {
  struct Tip {
    int id;
    const WCHAR* text;
    bool field = false;  // the tip belongs to the combo box's edit field, which takes the mouse
  };
  const Tip tips[] = {
      {IDC_WATERMARK_RADIO_NO,
       u"Whether to use watermark printing function. Watermark printing is not used if this item is selected."},
      {IDC_WATERMARK_RADIO_IMAGE,
       u"'Whether to use watermark printing function. Please select one bitmap to be as watermark of printing if "
       u"this item is selected."},
      {IDC_WATERMARK_RADIO_TEXT,
       u"Whether to use watermark printing function. Please select one text to be as watermark of printing if this "
       u"item is selected."},
      {IDC_WATERMARK_TEXT, u"Select or edit the text used as watermark.", true},
      {IDC_WATERMARK_FONT, u"Set the font type of text used as watermark."},
      {IDC_WATERMARK_STYLE, u"Set the font style of text used as watermark."},
      {IDC_WATERMARK_FONTSIZE, u"Set the font size of text used as watermark."},
      {IDC_WATERMARK_ANGLE, u"Set the rotation angle of text used as watermark."},
      {IDC_WATERMARK_POSITION, u"Set the print position of watermark."},
      {IDC_WATERMARK_SIZE, u"Set the zoom size of watermark."},
      {IDC_WATERMARK_BRIGHTNESS, u"Set the brightness of watermark."},
  };
  record_.watermarkMode = 2;
  RunSheet({[&] {
              const HWND tip = TooltipOf(GetAncestor(Page(), GA_ROOT));  // owned by the top-level window
              ASSERT_NE(tip, nullptr);
              for (const Tip& t : tips) {
                SCOPED_TRACE(t.id);
                vwin::user::sim::hover(Item(t.id));
                EXPECT_EQ(TipText(tip, t.field ? ComboEdit(t.id) : Item(t.id)), t.text);
              }
              // The tooltip holds exactly the 11 tools listed, so no other control of the page
              // carries a tip.
              EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), static_cast<LRESULT>(std::size(tips)));
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

}  // namespace
