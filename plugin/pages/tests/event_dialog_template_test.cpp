// The event dialog as its template and its opening make it: every control's place (in dialog units, as the
// dialog converts them), kind and style, its texts from the "DOCUMENT" section, the unnamed frames and
// labels, and the tooltip of every control that has one, the command edit's key filter still working
// under its tooltip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "commctrl.h"
#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "text/tooltips.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

// One row per control that has an id. `text` is nullptr for lists, spins and the picture frame,
// whose text is not compared.
struct TemplateControl {
  int id;
  RECT dialogUnits;  // x, y, width, height
  const WCHAR* className;
  DWORD style;  // style bits the control must have
  const WCHAR* text;
};

// Shorthands for the style bits that several rows share.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kLabel = SS_LEFT;

// The rows follow no layout order, because each control is looked up by its id. The drop-down
// heights, such as 143 for the drawer list, include the open list.
const TemplateControl kControls[] = {
    {IDC_EVENT_SEND_COMMAND,
     {16, 11, 236, 10},
     u"Button",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     u"Send Command      [Example:1D 56 42 00]"},
    {IDC_EVENT_COMMAND, {16, 24, 234, 14}, u"Edit", ES_AUTOHSCROLL | WS_TABSTOP, u""},
    {IDC_EVENT_OPEN_DRAWER, {23, 52, 91, 8}, u"Button", kRadio | WS_GROUP | WS_TABSTOP, u"Open Drawer"},
    {IDC_EVENT_USE_HERALD, {23, 70, 91, 8}, u"Button", kRadio, u"Herald"},
    {IDC_EVENT_DRAWER, {120, 53, 121, 143}, u"ComboBox", kDropList | WS_GROUP, nullptr},
    {IDC_EVENT_HERALD, {120, 69, 121, 39}, u"ComboBox", kDropList | CBS_SORT, nullptr},
    {IDC_EVENT_BUZZER, {119, 86, 60, 152}, u"ComboBox", kDropList, nullptr},
    {IDC_EVENT_FEED, {121, 114, 49, 14}, u"Edit", ES_NUMBER | WS_TABSTOP, u"0"},
    {IDC_EVENT_FEED_SPIN, {170, 114, 11, 14}, u"msctls_updown32", UDS_SETBUDDYINT | UDS_ARROWKEYS, nullptr},
    {IDC_EVENT_FEED_TO_CUT,
     {14, 140, 213, 10},
     u"Button",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     u"Feed to cut position before cut"},
    {IDC_EVENT_CUT, {27, 176, 72, 61}, u"ComboBox", kDropList, nullptr},
    {IDC_EVENT_LOGO, {85, 206, 121, 137}, u"ComboBox", kDropList, nullptr},
    {IDC_EVENT_ALIGN_LEFT, {83, 224, 55, 10}, u"Button", kRadio | WS_GROUP, u"Left"},
    {IDC_EVENT_ALIGN_CENTERED, {142, 224, 63, 10}, u"Button", kRadio, u"Centered"},
    {IDC_EVENT_ALIGN_RIGHT, {210, 224, 44, 10}, u"Button", kRadio, u"Right"},
    {IDC_EVENT_BEFORE_CUT, {83, 239, 87, 10}, u"Button", kRadio | WS_GROUP, u"Before Cut"},
    {IDC_EVENT_AFTER_CUT, {173, 239, 80, 10}, u"Button", kRadio, u"After Cut"},
    {IDC_EVENT_DEFAULT, {14, 257, 50, 14}, u"Button", WS_TABSTOP, u"Default"},
    {IDOK, {87, 257, 50, 14}, u"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, u"OK"},
    {IDCANCEL, {160, 257, 50, 14}, u"Button", WS_TABSTOP, u"Cancel"},
    {IDC_EVENT_STATIC_BUZZER, {23, 88, 91, 8}, u"Static", kLabel, u"Buzzer:"},
    {IDC_EVENT_STATIC_CUT, {13, 164, 93, 8}, u"Static", kLabel, u"Paper Cut:"},
    {IDC_EVENT_STATIC_FEED, {23, 116, 93, 8}, u"Static", kLabel, u"Paper Feed:"},
    {IDC_EVENT_STATIC_LOGO, {13, 208, 68, 8}, u"Static", kLabel, u"Print Logo:"},
    {IDC_EVENT_STATIC_ALIGN, {13, 224, 65, 8}, u"Static", kLabel, u"Align:"},
    {IDC_EVENT_STATIC_POSITION, {13, 239, 68, 8}, u"Static", kLabel, u"Position:"},
    {IDC_EVENT_STATIC_VOLUME, {23, 80, 91, 8}, u"Static", kLabel, u"Buzzer Volume:"},
    {IDC_EVENT_VOLUME, {182, 86, 29, 13}, u"Edit", ES_NUMBER | WS_TABSTOP, u"0"},
    {IDC_EVENT_VOLUME_SPIN, {211, 86, 11, 14}, u"msctls_updown32", UDS_SETBUDDYINT | UDS_ARROWKEYS, nullptr},
    {IDC_EVENT_PAPER_PATH, {121, 154, 123, 38}, u"Static", SS_BLACKFRAME | SS_SUNKEN, nullptr},
};

// The controls without an id: frames and fixed labels.
struct UnnamedControl {
  // Matched against the children by position, so the rows must come in the order EnumChildWindows
  // gives.
  RECT dialogUnits;
  const WCHAR* className;
  DWORD style;
  DWORD exStyle;
  const WCHAR* text;
};

// Seven entries: five group boxes and two range labels. Only the second box must carry
// WS_EX_TRANSPARENT.
const UnnamedControl kUnnamed[] = {
    {{7, 132, 249, 64}, u"Button", BS_GROUPBOX, 0, u""},
    {{7, 4, 249, 39}, u"Button", BS_GROUPBOX, WS_EX_TRANSPARENT, u""},
    {{7, 104, 250, 28}, u"Button", BS_GROUPBOX, 0, u""},
    {{7, 43, 249, 60}, u"Button", BS_GROUPBOX, 0, u""},
    {{177, 117, 60, 8}, u"Static", kLabel, 0, u"mm [ 0 .. 100 ]"},
    {{7, 197, 249, 57}, u"Button", BS_GROUPBOX, 0, u""},
    {{213, 89, 35, 8}, u"Static", kLabel, 0, u" [ 0 .. 255 ]"},
};

// Reads the window's class name into a 64-character buffer, so longer names are cut off; the
// expected names here are all shorter.
std::u16string ClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Returns the window's style bits from GWL_STYLE.
DWORD StyleOf(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

// Collects, in enumeration order, the children whose id is -1 or its 16-bit form 0xFFFF. Children
// with any other id are left to the kControls checks.
std::vector<HWND> UnnamedChildren(HWND dialog) {
  std::vector<HWND> children;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM list) {
        // Each child's id is checked both as -1 and as 0xFFFF, so a -1 id matches whether it reads
        // back signed or as 16 bits.
        if (GetDlgCtrlID(child) == -1 || GetDlgCtrlID(child) == 0xFFFF)
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        // Returning TRUE keeps the enumeration going over every child.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

// Converts the template rectangle with the dialog's own units and compares it with the control's
// place, edge by edge.
void ExpectPlace(HWND dialog, HWND control, const RECT& dialogUnits, bool dropDown) {
  const RECT expected = OperationSheetTest::TemplatePlace(dialog, dialogUnits);
  const RECT actual = OperationSheetTest::PlaceOf(control);
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  // A combo box's template height is the height of its open list, so for combo boxes only left,
  // top and right are compared.
  if (!dropDown) {  // a closed drop-down list is one line high
    EXPECT_EQ(actual.bottom, expected.bottom);
  }
}

// ASSERT_NE ends this helper, not the test step, when the dialog is missing.
void ExpectTemplate() {
  const HWND dialog = OperationSheetTest::Dialog();
  ASSERT_NE(dialog, nullptr);
  RECT client{};
  GetClientRect(dialog, &client);
  // The dialog's client area must equal the template size, 266 by 283 dialog units, converted the
  // same way as the controls.
  const RECT size = OperationSheetTest::TemplatePlace(dialog, {0, 0, 266, 283});
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  for (const TemplateControl& c : kControls) {
    SCOPED_TRACE(c.id);
    const HWND control = GetDlgItem(dialog, c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), c.className);
    // Extra style bits are allowed. For example, a drop-down row only requires CBS_DROPDOWNLIST,
    // WS_TABSTOP and its own extra bits to be set.
    EXPECT_EQ(StyleOf(control) & c.style, c.style);
    // Whether the bottom edge is checked depends on the class actually found, not on the row.
    ExpectPlace(dialog, control, c.dialogUnits, ClassOf(control) == u"ComboBox");
    if (c.text) {
      EXPECT_EQ(OperationSheetTest::TextOf(control), c.text);
    }
    // Every listed control must be visible, except the "Buzzer Volume:" label, which must be
    // hidden.
    EXPECT_EQ(IsWindowVisible(control) != FALSE, c.id != IDC_EVENT_STATIC_VOLUME);
  }
  // UDM_GETBUDDY must return the edit beside each spin, so that UDS_SETBUDDYINT writes into that
  // edit.
  EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageW(dialog, IDC_EVENT_FEED_SPIN, UDM_GETBUDDY, 0, 0)),
            GetDlgItem(dialog, IDC_EVENT_FEED));
  EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageW(dialog, IDC_EVENT_VOLUME_SPIN, UDM_GETBUDDY, 0, 0)),
            GetDlgItem(dialog, IDC_EVENT_VOLUME));
  const std::vector<HWND> unnamed = UnnamedChildren(dialog);
  // The count must match before indexing, so that kUnnamed[i] never goes past its end.
  ASSERT_EQ(unnamed.size(), std::size(kUnnamed));
  for (std::size_t i = 0; i < unnamed.size(); ++i) {
    SCOPED_TRACE(i);
    const UnnamedControl& c = kUnnamed[i];
    EXPECT_EQ(ClassOf(unnamed[i]), c.className);
    // Only the low four bits are compared, which hold a button's or static's kind. For example,
    // the group boxes need BS_GROUPBOX and the labels need SS_LEFT.
    EXPECT_EQ(StyleOf(unnamed[i]) & 0xF, c.style & 0xF);
    // Of the extended bits, only WS_EX_TRANSPARENT is compared.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(unnamed[i], GWL_EXSTYLE)) & WS_EX_TRANSPARENT, c.exStyle);
    EXPECT_EQ(OperationSheetTest::TextOf(unnamed[i]), c.text);
    ExpectPlace(dialog, unnamed[i], c.dialogUnits, false);
  }
}

class EventDialogTemplateTest : public OperationSheetTest {};

TEST_F(EventDialogTemplateTest, OpensWithTheTemplateAndTheDocumentTexts) {
  RunOperationSheet({
      [] { OpenEvent(kStartOfPage); },
      [] {
        ExpectTemplate();
        EXPECT_EQ(TextOf(Dialog()), u"Start Page Operation");
        // The dialog must be owned by the sheet window, not by the page.
        EXPECT_EQ(GetWindow(Dialog(), GW_OWNER), Sheet()) << "opened over the page, owned by its sheet";
        // Only the count of drawer entries is fixed here; their texts are not compared.
        EXPECT_EQ(Entries(IDC_EVENT_DRAWER).size(), 13u);
        EXPECT_EQ(Entries(IDC_EVENT_BUZZER), (std::vector<std::u16string>{u"Beep off", u"Beep one", u"Beep three",
                                                                          u"Beep five", u"Beep ten", u"Beep twenty"}));
        EXPECT_EQ(Entries(IDC_EVENT_CUT), (std::vector<std::u16string>{u"No Cut", u"Partial Cut", u"Full Cut"}));
        EXPECT_EQ(Entries(IDC_EVENT_LOGO).size(), 10u);
        // The logo list holds ten entries, and the last is "Print Logo9".
        EXPECT_EQ(Entries(IDC_EVENT_LOGO).back(), u"Print Logo9");
        Click(IDCANCEL);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
}

TEST_F(EventDialogTemplateTest, TheTextsComeFromTheDocumentSection) {
  // The file supplies six keys of the [DOCUMENT] section, and each of them is checked by one
  // expectation below.
  UseLanguage(u"TEST_Wvx3364.res",
              u"[DOCUMENT]\r\nRC_DOCUMENT_ENDPAGE=Fin de page\r\nRC_SEND_COMMAND=Envoyer\r\nRC_OPENDRAWER1=Aucun\r\n"
              u"RC_PAPER_CUT3=Coupe\r\nRC_OPERATION_OK=Valider\r\nRC_AFTER_CUT=Apres\r\n");
  RunOperationSheet({
      [] { OpenEvent(kEndOfPage); },
      [] {
        EXPECT_EQ(TextOf(Dialog()), u"Fin de page");
        EXPECT_EQ(ItemText(IDC_EVENT_SEND_COMMAND), u"Envoyer");
        EXPECT_EQ(Entries(IDC_EVENT_DRAWER).front(), u"Aucun");
        EXPECT_EQ(Entries(IDC_EVENT_CUT).back(), u"Coupe");
        EXPECT_EQ(ItemText(IDOK), u"Valider");
        EXPECT_EQ(ItemText(IDC_EVENT_AFTER_CUT), u"Apres");
        EXPECT_EQ(ItemText(IDC_EVENT_BEFORE_CUT), u"Before Cut") << "a key the file lacks keeps its default";
        Click(IDCANCEL);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
}

// Only the start of each tip is compared, so longer texts still pass.
struct TipCase {
  int id;
  const WCHAR* start;  // the tooltip text begins so
};

// The herald list comes last because choosing "Herald" disables the drawer list, which must still
// be enabled when its own tip is checked.
const TipCase kTips[] = {
    {IDC_EVENT_SEND_COMMAND, u"The command input column is enabled if this item is selected."},
    {IDC_EVENT_COMMAND, u"Edit the command which needs to be sent in the input column."},
    {IDC_EVENT_OPEN_DRAWER, u"Parameter of cash drawer can be set after selecting this item"},
    {IDC_EVENT_DRAWER, u"Select the cash drawer number and pulse time for opening."},
    {IDC_EVENT_USE_HERALD, u"The print messenger can be set after selecting this item."},
    {IDC_EVENT_BUZZER, u"Whether to enable the buzzer, and set the buzzer beep time."},
    {IDC_EVENT_VOLUME, u"Set the volume of buzzer."},
    {IDC_EVENT_FEED, u"Set paper feed distance."},
    {IDC_EVENT_FEED_TO_CUT, u"Feed paper to the cut position before cutting."},
    {IDC_EVENT_CUT, u"Set the paper cut type(full cut / partial cut / no cut)."},
    {IDC_EVENT_LOGO, u"Set the serial number of Logo to be printed."},
    {IDC_EVENT_ALIGN_LEFT, u"Select the Logo alignment mode to be left justification."},
    {IDC_EVENT_ALIGN_CENTERED, u"Select the Logo alignment mode to be center justification."},
    {IDC_EVENT_ALIGN_RIGHT, u"Select the Logo alignment mode to be right justification."},
    {IDC_EVENT_BEFORE_CUT, u"Select the Logo to be print before paper cut."},
    {IDC_EVENT_AFTER_CUT, u"Select the Logo to be print after paper cut."},
    {IDC_EVENT_DEFAULT, u"Recovery the optional items in this interface to be default."},
    {IDOK, u"Confirm your settings."},
    {IDCANCEL, u"Cancel your settings."},
    {IDC_EVENT_HERALD, u"Set the print messenger status (on/off)."},  // usable once "Herald" is chosen
};

TEST_F(EventDialogTemplateTest, EveryControlWithATipShowsItWhenTheMouseComes) {
  // Send Command, the buzzer and the logo are switched on in the record, so the command edit, the
  // volume and the placement radios open enabled, as the check below requires.
  record_.startDocSendCommand = 1;
  record_.startDocBuzzer = 1;
  record_.startDocLogo = 1;
  RunOperationSheet({
      [] { OpenEvent(kStartOfDocument); },
      [] {
        const HWND tip = TooltipOf(Dialog());
        ASSERT_NE(tip, nullptr);
        for (const TipCase& c : kTips) {
          SCOPED_TRACE(c.id);
          if (c.id == IDC_EVENT_HERALD) Click(IDC_EVENT_USE_HERALD);
          // A disabled control is expected to get no tip from hovering, so each control must be
          // enabled before the hover.
          ASSERT_TRUE(Enabled(c.id));
          sim::hover(Item(c.id));
          const std::u16string text = TipText(tip, Item(c.id));
          // rfind with position 0 returns 0 only when the text begins with `start`. The message
          // widens nothing and narrows each character to print it.
          EXPECT_EQ(text.rfind(c.start, 0), 0u) << std::string(text.begin(), text.end());
        }
        // The tooltip holds exactly as many tools as kTips has rows, so no unlisted control has a
        // tip.
        EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), static_cast<LRESULT>(std::size(kTips)));
        // Under its tooltip the command edit still filters the keys: letters other than A-F are dropped.
        ReplaceText(IDC_EVENT_COMMAND, u"1Dxg 5z6");
        // x, g and z are dropped from "1Dxg 5z6", which leaves "1D 56".
        EXPECT_EQ(ItemText(IDC_EVENT_COMMAND), u"1D 56");
        Click(IDCANCEL);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
}

}  // namespace
