// The Version page in a property sheet: its template and texts, the link area over the web address with
// its underline and cursor, the click that hands a web address (and nothing else) to the shell, and the
// repaint that follows a language change in the registry.
#include "pages/version_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Wvx3364UI_ids.h"
#include "automation/automation.h"
#include "pages/tests/version_sheet_fixture.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "wingdi.h"
#include "winuser.h"

namespace {

// The address label's default text, 27 characters long, which sets the link area's width.
constexpr const WCHAR* kDefaultAddress = u"http://www.veltran.example/";

// One control of the page's template. A null text skips the text check, and `sunken` means the
// SS_SUNKEN style.
struct TemplateControl {
  int id;
  RECT dialogUnits;  // x, y, width, height
  const WCHAR* text;
  bool enabled;
  bool sunken;
};

// The template's controls in the order checked. VER8 is checked for place and state only, and only
// VER5 and VER7 are sunken.
const TemplateControl kTemplate[] = {
    {IDC_STATIC_VER1, {8, 5, 101, 8}, u"Thermal Receipt Printer Driver", true, false},
    {IDC_STATIC_VER2, {8, 17, 199, 8}, u"Copyright (C) 2026 Veltran Corporation.", true, false},
    {IDC_STATIC_VER3, {8, 29, 75, 8}, u"All Rights Reserved.", true, false},
    {IDC_STATIC_VER4, {8, 50, 130, 8}, u"Product information:", true, false},
    {IDC_STATIC_VER5,
     {9, 61, 199, 29},
     u"Product: Thermal Receipt Printer\nInstall version: v1.01\nUI version: v1.12",
     true,
     true},
    {IDC_STATIC_VER6, {8, 104, 130, 8}, u"Additional information:", true, false},
    {IDC_STATIC_VER7, {9, 115, 199, 28}, kDefaultAddress, true, true},
    {IDC_STATIC_VER8, {5, 148, 271, 8}, nullptr, false, false},
    {IDC_STATIC_VER9,
     {6, 158, 265, 27},
     u"This program is protected by copyright law. Unauthorized reproduction or distribution of this program, or any "
     u"portion of it, may result in severe civil and criminal penalties.",
     true,
     false},
};

class VersionPageTest : public VersionSheetTest {
 protected:
  // Start runs before each test here, in SetUp rather than in the fixture's constructor.
  void SetUp() override { Start(); }

  // Gives the current language file (in the per-user folder) a "VERSION" section.
  void UseLanguage(std::u16string_view file, std::u16string_view versionSection) {
    // Callers pass only the keys; the section header is put in front.
    PageSheetTest::UseLanguage(file, u"[VERSION]\r\n" + std::u16string(versionSection));
  }

  // The link area as the page defines it, from the label of the address and the address's length.
  static RECT LinkArea() {
    const RECT label = ControlRect(IDC_STATIC_VER7);
    const auto length = static_cast<LONG>(LabelText(IDC_STATIC_VER7).size());
    // Worked example for a label spanning 100 to 150: top is 108, height is 50 - 33 = 17, so
    // bottom is 125. The 27 default characters give 27 * 112 / 20 = 151 pixels of width from the
    // label's left.
    const LONG top = label.bottom - 42;
    return {label.left, top, label.left + length * 112 / 20, top + (label.bottom - label.top) - 33};
  }
  static POINT InsideLink() { return {LinkArea().left + 2, LinkArea().top + 2}; }

  // Tests compare this count before and after a run rather than expecting zero.
  static std::size_t OpeningCount() { return vwin::user::shell_openings().size(); }
};

// Maps each template rectangle to pixels with the page's own dialog units. It then compares each
// control's place, size, text, enabled state and sunken style.
void ExpectTemplate(SheetKind sheet) {
  const HWND page = VersionSheetTest::Page(sheet);
  ASSERT_NE(page, nullptr);
  for (const TemplateControl& c : kTemplate) {
    SCOPED_TRACE(c.id);
    RECT expected = c.dialogUnits;  // position and size are converted each on its own, as dialogs do
    MapDialogRect(page, &expected);
    const RECT actual = VersionSheetTest::ControlRect(c.id, sheet);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    // After mapping, expected.right and expected.bottom hold the pixel width and height, not
    // edges.
    EXPECT_EQ(actual.right - actual.left, expected.right);
    EXPECT_EQ(actual.bottom - actual.top, expected.bottom);
    if (c.text) {
      EXPECT_EQ(VersionSheetTest::LabelText(c.id, sheet), c.text);
    }
    const HWND label = VersionSheetTest::Label(c.id, sheet);
    EXPECT_EQ(IsWindowEnabled(label) != FALSE, c.enabled);
    EXPECT_EQ((GetWindowLongPtrW(label, GWL_STYLE) & SS_SUNKEN) != 0, c.sunken);
  }
}

TEST_F(VersionPageTest, OpensWithTheTemplateAndTheDefaultTexts) {
  bool recorded = false;
  // In the device sheet, the page records its window only in the device slot while open, and
  // RunSheet returns 1 when OK applies.
  const INT_PTR result = RunSheet(SheetKind::device, {[&] {
                                                        ExpectTemplate(SheetKind::device);
                                                        recorded = Page(SheetKind::device) != nullptr &&
                                                                   Page(SheetKind::document) == nullptr;
                                                      },
                                                      [&] { PressButton(PSBTN_OK); }});
  EXPECT_TRUE(recorded) << "the page records its window in the slot of its sheet";
  EXPECT_EQ(result, 1) << "OK applies; the page accepts it";
  EXPECT_EQ(Page(SheetKind::device), nullptr) << "the page forgets its window when it closes";
  EXPECT_EQ(std::u16string(VersionPageTitle()), u"Version");
}

// Where the mouse goes, and what the link looks like afterwards.
struct HoverCase {
  const char* name;
  POINT (*where)(const RECT& area);
  int fontChanges;  // WM_SETFONT messages to the address label so far
  bool underlined;
  bool handCursor;
};

// These are globals because a window procedure cannot capture. They hold the label's previous
// procedure and the running count of WM_SETFONT messages it received.
WNDPROC g_labelProcedure = nullptr;
int g_fontChanges = 0;

LRESULT CALLBACK CountingFontChanges(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFONT) ++g_fontChanges;
  // Every message goes on to the label's previous procedure, so the label behaves as before.
  return CallWindowProcW(g_labelProcedure, label, message, wParam, lParam);
}

// Reads the font the address label uses now, through WM_GETFONT and GetObjectW.
LOGFONTW LinkFont() {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(VersionSheetTest::Label(IDC_STATIC_VER7), WM_GETFONT, 0, 0));
  LOGFONTW logFont{};
  GetObjectW(font, sizeof(logFont), &logFont);
  return logFont;
}

// The cases run in order on one sheet, each moving from the previous point. The count rises only
// on crossing the area's border. The right and bottom edges lie outside the area, while the left
// and top edges lie inside it.
const HoverCase kHovers[] = {
    {"RightOfTheAddress",
     [](const RECT& a) {
       return POINT{a.right + 4, a.top + 2};
     },
     0, false, false},
    {"In",
     [](const RECT& a) {
       return POINT{a.left + 2, a.top + 2};
     },
     1, true, true},
    {"InAgain",
     [](const RECT& a) {
       return POINT{a.right - 1, a.bottom - 1};
     },
     1, true, true},
    {"OutAtTheRightEdge",
     [](const RECT& a) {
       return POINT{a.right, a.top + 2};
     },
     2, false, false},
    {"OutAgain",
     [](const RECT& a) {
       return POINT{a.left + 2, a.bottom + 3};
     },
     2, false, false},
    {"InAtTheTopLeftCorner",
     [](const RECT& a) {
       return POINT{a.left, a.top};
     },
     3, true, true},
    {"OutAtTheBottomEdge",
     [](const RECT& a) {
       return POINT{a.left + 2, a.bottom};
     },
     4, false, false},
    {"OutAboveTheLabel",
     [](const RECT& a) {
       return POINT{a.left + 2, a.top - 4};
     },
     4, false, false},
};

TEST_F(VersionPageTest, TheUnderlineSwitchesOncePerCrossingOfTheLinkArea) {
  // The first step subclasses the label before any hover, so every font change of the sequence is
  // counted.
  std::vector<Step> steps = {[] {
    g_fontChanges = 0;
    g_labelProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Label(IDC_STATIC_VER7), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingFontChanges)));
  }};
  for (const HoverCase& c : kHovers)
    steps.push_back([&c] {
      SCOPED_TRACE(c.name);
      MoveTo(c.where(LinkArea()));
      EXPECT_EQ(g_fontChanges, c.fontChanges);
      const LOGFONTW font = LinkFont();
      EXPECT_EQ(font.lfUnderline != 0, c.underlined);
      // While nothing has changed the label, its font is the dialog's and is not compared.
      if (c.fontChanges > 0) {  // the page's own fonts differ only in the underline
        EXPECT_EQ(font.lfHeight, 13);
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(font.lfPitchAndFamily & 0xF0, FF_SWISS);
        EXPECT_EQ(std::u16string(font.lfFaceName), u"MS Shell Dlg");
      }
      // System cursors loaded with a null instance are shared handles, so the comparison is by
      // identity.
      EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.handCursor ? IDC_HAND : IDC_ARROW));
    });
  steps.push_back([] { PressButton(PSBTN_CANCEL); });
  RunSheet(SheetKind::document, std::move(steps));
}

TEST_F(VersionPageTest, TheLinkAreaIsAStripAtTheTopOfTheAddressAsWideAsItsText) {
  RunSheet(SheetKind::document, {[] {
                                   const RECT label = ControlRect(IDC_STATIC_VER7);
                                   const RECT area = LinkArea();
                                   // With integer division, 27 * 112 / 20 is 151 for the default
                                   // address.
                                   EXPECT_EQ(area.right - area.left, 27 * 112 / 20) << "27 characters";
                                   EXPECT_GT(area.top, label.top);
                                   EXPECT_LT(area.bottom, label.bottom);
                                   EXPECT_LT(area.right, label.right);
                                 },
                                 [] { PressButton(PSBTN_CANCEL); }});
}

struct AddressCase {
  const char* name;
  const WCHAR* address;
  bool opened;
};

// Only http and https addresses are opened, in any case, with something after the scheme and no
// blank. Files, programs, mail addresses, and scheme-only or scheme-less texts are not opened.
const AddressCase kAddresses[] = {
    {"Web", u"http://www.veltran.example/pt/", true},
    {"SecureWeb", u"https://www.veltran.example/drivers", true},
    {"UpperCaseScheme", u"HTTPS://WWW.VELTRAN.EXAMPLE/", true},
    {"Program", u"C:\\Windows\\System32\\calc.exe", false},
    {"FileAddress", u"file:///C:/Windows/win.ini", false},
    {"Mail", u"mailto:support@veltran.example", false},
    {"SchemeOnly", u"http://", false},
    {"WithABlank", u"http://www.veltran.example/ -x", false},
    {"Relative", u"www.veltran.example", false},
};

TEST_F(VersionPageTest, AClickInTheLinkAreaOpensOnlyAWebAddressFromTheLanguageFile) {
  // Each case rewrites the language file and runs its own sheet, so the label shows that case's
  // address.
  for (const AddressCase& c : kAddresses) {
    SCOPED_TRACE(c.name);
    UseLanguage(u"PT_Wvx3364.res", u"RC_STATIC_VER7=" + std::u16string(c.address) + u"\r\n");
    const std::size_t before = OpeningCount();
    RunSheet(SheetKind::document, {[&] {
                                     EXPECT_EQ(LabelText(IDC_STATIC_VER7), c.address);
                                     ClickAt(InsideLink());
                                     // The hand cursor appears over the area whatever the address,
                                     // even when the click opens nothing.
                                     EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
                                   },
                                   [] { PressButton(PSBTN_CANCEL); }});
    const auto openings = vwin::user::shell_openings();
    // A web address gives exactly one opening, anything else none; that opening must carry the
    // exact address and the open verb.
    ASSERT_EQ(openings.size(), before + (c.opened ? 1 : 0));
    if (!c.opened) continue;
    EXPECT_EQ(openings.back().kind, vwin::user::OpenedKind::web_address);
    EXPECT_EQ(openings.back().verb, u"open");
    EXPECT_EQ(openings.back().target, c.address);
  }
}

TEST_F(VersionPageTest, AClickOutsideTheLinkAreaOpensNothing) {
  const std::size_t before = OpeningCount();
  RunSheet(SheetKind::document, {[] {
                                   const RECT area = LinkArea();
                                   // One click lands right of the area and one below it; the arrow
                                   // cursor shows the first is outside.
                                   ClickAt({area.right + 4, area.top + 2});
                                   EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
                                   ClickAt({area.left + 2, area.bottom + 3});
                                 },
                                 [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(OpeningCount(), before);
}

TEST_F(VersionPageTest, ARepaintShowsTheLanguageTheRegistryNowNames) {
  // The English file is written directly and names only VER1; the CHN file's section comes through
  // UseLanguage.
  WriteIni(UserFile(u"ENG_Wvx3364.res"), u"[VERSION]\r\nRC_STATIC_VER1=Thermal Receipt Printer Driver\r\n");
  UseLanguage(u"CHN_Wvx3364.res",
              u"RC_STATIC_VER1=热敏票据打印机驱动程序\r\n"
              u"RC_STATIC_VER5=产品\\n版本\r\n"
              u"RC_STATIC_VER7=\r\n");
  // The registry names English and the path is refreshed, so the sheet opens in English.
  SetLanguageValue(kLanguageValue, u"ENG_Wvx3364.res");
  RefreshLanguagePath();
  RunSheet(SheetKind::document, {[&] {
                                   EXPECT_EQ(LabelText(IDC_STATIC_VER1), u"Thermal Receipt Printer Driver");
                                   SetLanguageValue(kLanguageValue, u"CHN_Wvx3364.res");
                                   // A repaint alone rereads the registry, so the CHN texts appear
                                   // without reopening the sheet.
                                   Repaint();
                                   EXPECT_EQ(LabelText(IDC_STATIC_VER1), u"热敏票据打印机驱动程序");
                                   // The escaped backslash in the source makes the value a
                                   // backslash followed by an n, which the page keeps as two
                                   // characters.
                                   EXPECT_EQ(LabelText(IDC_STATIC_VER5), u"产品\\n版本") << "\\n stays two characters";
                                   EXPECT_EQ(LabelText(IDC_STATIC_VER7), u"") << "an empty value is no default";
                                   // VER3 is in neither file, so its template default stays.
                                   EXPECT_EQ(LabelText(IDC_STATIC_VER3), u"All Rights Reserved.");
                                 },
                                 [] { PressButton(PSBTN_CANCEL); }});
  // The plugin keeps the last language file it read after the sheet closes.
  EXPECT_EQ(Plugin().currentLanguageFile.view(), u"CHN_Wvx3364.res");
}

}  // namespace
