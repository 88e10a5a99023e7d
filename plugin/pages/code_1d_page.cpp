// The 1D Code page (dialog 117): one of the eight 1D barcode fonts chosen in the font list, its symbology,
// general or GS1 DataBar settings (one group shown, lying over the other), the symbol height in millimetres
// and points, and a test print of the "Data:" text. Every change is stored at once in the font's entry of
// the record; the host keeps the record when the sheet applies. Its parts, in order: the texts of section
// "1DCODE"; the opening; loading a font; the controls; the test print; and the dialog procedure.
#include "pages/code_1d_page.h"

#include <iterator>
#include <memory>

#include "commctrl.h"
#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "core/sheet_protocol.h"
#include "pages/barcode_print.h"
#include "pages/code_1d_page_model.h"
#include "pages/control_group.h"
#include "pages/dialog_support.h"
#include "printing/raw_job.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// One open 1D Code page and the record it edits in place.
struct Code1DPage {
  // The dialog this state belongs to, kept by KeepPageState and found again by PageState.
  HWND window = nullptr;
  DocSheetContext* sheet = nullptr;
  // Every edit goes through this pointer, so it must be set before InitializePage runs.
  PrivateSettings* record = nullptr;  // the host's record, or `fallback` when the sheet gave none
  PrivateSettings fallback{};
  // The controls inside each group box, collected once at opening so that either group can be
  // shown or hidden as a whole.
  std::vector<HWND> generalGroup;
  std::vector<HWND> gs1Group;
  // Starts true so that the notifications sent while OpenPage fills the controls are dropped.
  // OpenPage clears it after the page is initialized.
  bool quiet = true;  // set while the page fills its own controls: their notifications are not the person's
};

// Sets quiet for the scope and restores the earlier value, so nested scopes do not clear it too
// soon.
class QuietScope {
 public:
  explicit QuietScope(Code1DPage& page) : page_(page), previous_(page.quiet) { page.quiet = true; }
  ~QuietScope() { page_.quiet = previous_; }
  QuietScope(const QuietScope&) = delete;
  QuietScope& operator=(const QuietScope&) = delete;

 private:
  Code1DPage& page_;
  bool previous_;
};

// Texts --------------------------------------------------------------------------------------------------

enum Code1DKey : std::size_t {
  // The order of these keys must match kCode1DKeys row for row, since a key is used as an index
  // into the loaded section.
  kForm,
  kFontName,
  kType,
  kWidth,
  kHeight,
  kPoint,
  kNotice,
  kPosition,
  kPositionFirst,
  // The four HRI position texts take kPositionFirst through kPositionFirst + 3, so kHriFont
  // follows them.
  kHriFont = kPositionFirst + 4,
  kGeneral,
  kGs1DataBar,
  kGs1Type,
  kIndependence,
  kComposite,
  kGs1Width,
  kGs1RowHeightLabel,
  kGs12DRowHeight,
  kGs1Separator,
  kGs1Hri,
  kGs1HriFirst,
  // The four GS1 HRI texts take kGs1HriFirst through kGs1HriFirst + 3.
  kExpanded = kGs1HriFirst + 4,
  kExpandedFirst,
  // The two Expanded choices take kExpandedFirst and kExpandedFirst + 1.
  kTestPrint = kExpandedFirst + 2,
  kData,
  kPrint,
  kTipFontName,
  kTipType,
  kTipWidth,
  kTipHeight,
  kTipPosition,
  kTipFontA,
  kTipFontB,
  kTipData,
  kTipPrint,
  kTipIndependence,
  kTipComposite,
  kTipGs1Width,
  kTipGs1RowHeight,
  kTipGs12DRowHeight,
  kTipGs1Separator,
  kTipGs1Hri,
  kTipExpanded,
  kKeyCount
};

// The third field of each TextKey row is its capacity.
constexpr DWORD kShort = 20;
constexpr DWORD kEntry = 50;
constexpr DWORD kLong = 256;
constexpr DWORD kTip = kTooltipTextCapacity;

// Each row pairs a key of section "1DCODE" with its default text and capacity.
constexpr TextKey kCode1DKeys[] = {
    {u"RC_1DCODEFORM", u"1D Code", kShort},
    {u"RC_STATIC_1DCODE_FONTNAME", u"Font Name:", kShort},
    {u"RC_STATIC_1DCODE_TYPE", u"Type:", kShort},
    {u"RC_STATIC_1DCODE_WIDTH", u"Element Width:", kShort},
    {u"RC_STATIC_1DCODE_HEIGHT", u"Element Height:", kShort},
    {u"RC_STATIC_1DCODE_POINT", u"point", kShort},
    {u"RC_STATIC_1DCODE_NOTICE", u"Select this font size in the application.", kLong},
    {u"RC_STATIC_1DCODE_POSITION", u"HRI Position:", kShort},
    {u"RC_STATIC_1DCODE_POSITION1", u"Not printed", kLong},
    {u"RC_STATIC_1DCODE_POSITION2", u"Above the barcode", kLong},
    {u"RC_STATIC_1DCODE_POSITION3", u"Below the barcode", kLong},
    {u"RC_STATIC_1DCODE_POSITION4", u"Both above and below the barcode", kLong},
    {u"RC_STATIC_1DCODE_HRIFONT", u"HRI Font:", kShort},
    {u"RC_STATIC_GENERALBARCODE", u"General Bar Code", kShort},
    {u"RC_STATIC_1DCODE_GSDATABAR", u"GS1 DataBar", kShort},
    {u"RC_STATIC_1DCODE_GSTYPE", u"Type:", kShort},
    {u"RC_RADIO_Independence1", u"Independence", kShort},
    {u"RC_RADIO_Complex1", u"Composite", kShort},
    {u"RC_STATIC_1DCODE_GSEWIDTH", u"Element Width:", kShort},
    {u"RC_STATIC_1DCODE_GSRHEIGHT", u"Row Height:", kShort},
    {u"RC_STATIC_1DCODE_GS2DRHEIGHT", u"2D Row Height:", kShort},
    {u"RC_STATIC_1DCODE_GSSHEIGHT", u"Separator Height:", kShort},
    {u"RC_STATIC_1DCODE_HRI", u"HRI:", kShort},
    {u"RC_CMB_HRI1", u"Primary and Secondary Data", kEntry},
    {u"RC_CMB_HRI2", u"Primary Data", kEntry},
    {u"RC_CMB_HRI3", u"Secondary Data", kEntry},
    {u"RC_CMB_HRI4", u"None", kEntry},
    {u"RC_STATIC_1DCODE_AAISTD", u"Expanded:", kLong},
    {u"RC_CMB_AI1", u"None", kLong},
    {u"RC_CMB_AI2", u"Application Identifier Specification to Data", kLong},
    {u"RC_STATIC_1DCODE_PRINT", u"Test Print", kShort},
    {u"RC_STATIC_1DCODE_DATA", u"Data:", kShort},
    {u"RC_BUTTON_PRINT", u"Print", kShort},
    {u"CTEXT_FONTNAME", u"Select the barcode font from the drop-down list.", kTip},
    {u"CTEXT_BARCODETYPE", u"Select the barcode type from the drop-down list.", kTip},
    {u"CTEXT_EDIT_WIDTH1D", u"Specify the element width of barcode. The unit of width is dot, available range is 2-6.",
     kTip},
    {u"CTEXT_EDIT_HEIGHT1D",
     u"Specify the element height of barcode. The unit of height is dot, available range is 1-255.", kTip},
    {u"CTEXT_HRIPOSITION", u"Select the print position of HRI characters from the drop-down list.", kTip},
    {u"CTEXT_FONTA",
     u"Specify the font type of HRI character is FONT A. This item is disabled if \u201CHRI Position\u201D is "
     u"selected to be \u201C Not printed\u201D.",
     kTip},
    {u"CTEXT_FONTB",
     u"Specify the font type of HRI character is FONT B. This item is disabled if \u201CHRI Position\u201D is "
     u"selected to be \u201C Not printed\u201D.",
     kTip},
    {u"CTEXT_EDIT_PRINT", u"Input the data used for print test.", kTip},
    {u"CTEXT_BUTTON_PRINT", u"Print the test data.", kTip},
    {u"CTEXT_RADIO_Independence1", u"Specify the barcode to be independent barcode.", kTip},
    {u"CTEXT_RADIO_Complex1", u"Specify the barcode to be complex barcode.", kTip},
    {u"CTEXT_EDIT_GS1WIDTH", u"Specify the element width of barcode. The unit of width is dot, available range is 1-6.",
     kTip},
    {u"CTEXT_EDIT_GS1HEIGHT",
     u"Specify the element height of barcode. The unit of width is dot, available range is 2-250.", kTip},
    {u"CTEXT_EDIT_ComplexHEIGHT",
     u"Specify the basic element height of two-dimensional barcode symbol in complex barcode. This item is enabled "
     u"only when the TYPE of COMPLEX is selected. The unit of height is dot, available range is 1-10.",
     kTip},
    {u"CTEXT_EDIT_SeparatorHEIGHT", u"Specify the height of separator. The available range is 1-10.", kTip},
    {u"CTEXT_CMB_HRI", u"Specify the print content of HRI characters.", kTip},
    {u"CTEXT_CMB_AI",
     u"Specify whether to use application identifiers. This item is enabled only when the barcode type is GS1 "
     u"DataBar Expanded.",
     kTip},
};
// Checks only the count, so a row out of order would still compile.
static_assert(std::size(kCode1DKeys) == kKeyCount);

// Static texts that SetControlTexts sets, given as control id and text key.
constexpr ControlText kCaptions[] = {
    {IDC_1DCODE_FONT_LABEL, kFontName},
    {IDC_1DCODE_TYPE_LABEL, kType},
    {IDC_1DCODE_WIDTH_LABEL, kWidth},
    {IDC_1DCODE_HEIGHT_LABEL, kHeight},
    {IDC_1DCODE_POINT_LABEL, kPoint},
    {IDC_1DCODE_NOTICE, kNotice},
    {IDC_1DCODE_HRI_POSITION_LABEL, kPosition},
    {IDC_1DCODE_HRI_FONT_LABEL, kHriFont},
    {IDC_1DCODE_GENERAL_GROUP, kGeneral},
    {IDC_1DCODE_GS1_GROUP, kGs1DataBar},
    {IDC_1DCODE_GS1_TYPE_LABEL, kGs1Type},
    {IDC_1DCODE_INDEPENDENCE, kIndependence},
    {IDC_1DCODE_COMPOSITE, kComposite},
    {IDC_1DCODE_GS1_WIDTH_LABEL, kGs1Width},
    {IDC_1DCODE_GS1_ROW_HEIGHT_LABEL, kGs1RowHeightLabel},
    {IDC_1DCODE_GS1_2D_ROW_HEIGHT_LABEL, kGs12DRowHeight},
    {IDC_1DCODE_GS1_SEPARATOR_LABEL, kGs1Separator},
    {IDC_1DCODE_GS1_HRI_LABEL, kGs1Hri},
    {IDC_1DCODE_GS1_EXPANDED_LABEL, kExpanded},
    {IDC_1DCODE_TEST_GROUP, kTestPrint},
    {IDC_1DCODE_DATA_LABEL, kData},
    {IDC_1DCODE_PRINT, kPrint},
};

// The controls that get a tooltip and the key of each tooltip's text.
constexpr ControlText kTooltips[] = {
    {IDC_1DCODE_FONT, kTipFontName},
    {IDC_1DCODE_TYPE, kTipType},
    {IDC_1DCODE_WIDTH, kTipWidth},
    {IDC_1DCODE_HEIGHT, kTipHeight},
    {IDC_1DCODE_HRI_POSITION, kTipPosition},
    {IDC_1DCODE_FONT_A, kTipFontA},
    {IDC_1DCODE_FONT_B, kTipFontB},
    {IDC_1DCODE_DATA, kTipData},
    {IDC_1DCODE_PRINT, kTipPrint},
    {IDC_1DCODE_INDEPENDENCE, kTipIndependence},
    {IDC_1DCODE_COMPOSITE, kTipComposite},
    {IDC_1DCODE_GS1_WIDTH, kTipGs1Width},
    {IDC_1DCODE_GS1_ROW_HEIGHT, kTipGs1RowHeight},
    {IDC_1DCODE_GS1_2D_ROW_HEIGHT, kTipGs12DRowHeight},
    {IDC_1DCODE_GS1_SEPARATOR, kTipGs1Separator},
    {IDC_1DCODE_GS1_HRI, kTipGs1Hri},
    {IDC_1DCODE_GS1_EXPANDED, kTipExpanded},
};

constexpr const WCHAR* kFontNames[kBarcode1DCount] = {u"1D Code1", u"1D Code2", u"1D Code3", u"1D Code4",
                                                      u"1D Code5", u"1D Code6", u"1D Code7", u"1D Code8"};

// Empties a list and fills it with `count` texts of the section from `firstKey`, selecting `selection`.
void FillTextList(HWND page, int id, std::size_t firstKey, std::size_t count, int selection) {
  // The list is emptied first, so refilling it never duplicates rows. The selection is passed in
  // and set by index, so it survives the refill.
  const HWND list = GetDlgItem(page, id);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (std::size_t i = 0; i < count; ++i)
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Code1DTexts()[firstKey + i]));
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

void FillPositionList(HWND page, int selection) {
  // The positions are listed by index, so a list row equals the hriPosition value stored.
  FillTextList(page, IDC_1DCODE_HRI_POSITION, kPositionFirst, 4, selection);
}

void FillGs1HriList(HWND page, int selection) {
  FillTextList(page, IDC_1DCODE_GS1_HRI, kGs1HriFirst, 4, selection);
}

void FillExpandedList(HWND page, int selection) {
  FillTextList(page, IDC_1DCODE_GS1_EXPANDED, kExpandedFirst, 2, selection);
}

// Repainting: reloads the texts, sets the captions and rebuilds the three language lists.
void ReloadTexts(Code1DPage& page) {
  QuietScope quiet(page);
  RefreshLanguagePath();
  LoadCode1DTexts();
  SetControlTexts(page.window, Code1DTexts(), kCaptions);
  FillPositionList(page.window, SelectedIndex(page.window, IDC_1DCODE_HRI_POSITION));
  FillGs1HriList(page.window, SelectedIndex(page.window, IDC_1DCODE_GS1_HRI));
  FillExpandedList(page.window, SelectedIndex(page.window, IDC_1DCODE_GS1_EXPANDED));
}

// The numeric fields ---------------------------------------------------------------------------------------

struct NumberField {
  // The edit and its up-down control, the range both accept, and the function that writes a
  // clamped value into the entry.
  int edit;
  int arrows;
  FieldRange range;
  void (*store)(Barcode1DSettings& entry, int value);
};

// After a width change the character width follows it; after a height change the total height.
const NumberField kNumberFields[] = {
    {IDC_1DCODE_WIDTH, IDC_1DCODE_WIDTH_SPIN, kElementWidth1D,
     [](Barcode1DSettings& entry, int value) {
       // The character width is 8 times the element width; a width of 3 gives 24.
       entry.elementWidth = static_cast<BYTE>(value);
       entry.charWidth = 8u * entry.elementWidth;
     }},
    {IDC_1DCODE_HEIGHT, IDC_1DCODE_HEIGHT_SPIN, kElementHeight1D,
     [](Barcode1DSettings& entry, int value) {
       entry.elementHeight = static_cast<DWORD>(value);
       // The total height is recomputed from the whole entry, so ShowHeight must follow this
       // change.
       entry.totalHeight = TotalHeightDots(entry);
     }},
    {IDC_1DCODE_GS1_WIDTH, IDC_1DCODE_GS1_WIDTH_SPIN, kGs1ElementWidth,
     [](Barcode1DSettings& entry, int value) { entry.gs1ElementWidth = static_cast<BYTE>(value); }},
    {IDC_1DCODE_GS1_ROW_HEIGHT, IDC_1DCODE_GS1_ROW_HEIGHT_SPIN, kGs1RowHeight,
     [](Barcode1DSettings& entry, int value) { entry.gs1RowHeight = static_cast<DWORD>(value); }},
    {IDC_1DCODE_GS1_2D_ROW_HEIGHT, IDC_1DCODE_GS1_2D_ROW_HEIGHT_SPIN, kGs1TwoDRowHeight,
     [](Barcode1DSettings& entry, int value) { entry.gs1TwoDRowHeight = static_cast<DWORD>(value); }},
    {IDC_1DCODE_GS1_SEPARATOR, IDC_1DCODE_GS1_SEPARATOR_SPIN, kGs1SeparatorHeight,
     [](Barcode1DSettings& entry, int value) { entry.gs1SeparatorHeight = static_cast<BYTE>(value); }},
};

void SetArrows(HWND page, int arrows, int value) {
  // Moves the up-down control to `value`. Callers wrap this in a QuietScope so that any
  // notification it causes is not taken as typing.
  SendDlgItemMessageW(page, arrows, UDM_SETPOS32, 0, value);
}

void SetUpNumberFields(HWND page) {
  for (const NumberField& field : kNumberFields) {
    // The edit takes only as many characters as the upper end has. The GS1 row height, 2..250,
    // takes 3 characters, and the GS1 element width, 1..6, takes 1.
    SendDlgItemMessageW(page, field.edit, EM_LIMITTEXT, static_cast<WPARAM>(field.range.digits()), 0);
    SendDlgItemMessageW(page, field.arrows, UDM_SETRANGE32, static_cast<WPARAM>(field.range.low), field.range.high);
  }
}

// Opening -----------------------------------------------------------------------------------------------

std::size_t CurrentFont(HWND page) {
  // Gives 0 for no selection (-1) or an index past the last font, so the record is always indexed
  // within its kBarcode1DCount entries.
  const int index = SelectedIndex(page, IDC_1DCODE_FONT);
  return index >= 0 && static_cast<std::size_t>(index) < kBarcode1DCount ? static_cast<std::size_t>(index) : 0;
}

Barcode1DSettings& CurrentEntry(Code1DPage& page) {
  return page.record->barcode1D[CurrentFont(page.window)];
}

void ShowGroupOf(Code1DPage& page, BYTE type) {
  // Exactly one group is visible: GS1 DataBar types show the GS1 group, and every other type shows
  // the general group.
  const bool gs1 = IsGs1DataBar1DType(type);
  ShowControls(page.generalGroup, !gs1);
  ShowControls(page.gs1Group, gs1);
}

// Independence disables the 2D row height, Composite enables it; the choice itself is not stored.
void CheckGs1Kind(HWND page, bool composite) {
  // The radio buttons are set directly and nothing is written to the record, so the choice resets
  // whenever this is called again.
  SetChecked(page, IDC_1DCODE_INDEPENDENCE, !composite);
  SetChecked(page, IDC_1DCODE_COMPOSITE, composite);
  EnableControls(page, {IDC_1DCODE_GS1_2D_ROW_HEIGHT, IDC_1DCODE_GS1_2D_ROW_HEIGHT_SPIN}, composite);
}

void ShowHeight(Code1DPage& page, const Barcode1DSettings& entry) {
  // Both boxes show the same stored total height, in millimetres and in points.
  SetDlgItemTextW(page.window, IDC_1DCODE_MM, MillimetreText(entry.totalHeight).c_str());
  SetDlgItemTextW(page.window, IDC_1DCODE_POINT, PointText(entry.totalHeight).c_str());
}

// The type's sample test data, which enables Print.
void PutSampleData(HWND page, BYTE type) {
  // Replaces whatever test data was typed with the type's sample, so text typed earlier is lost
  // when the font or the type changes.
  SetDlgItemTextW(page, IDC_1DCODE_DATA, SymbologyOf1DType(type).sample);
  EnableControls(page, {IDC_1DCODE_PRINT}, true);
}

void EnableFontRadios(HWND page, BYTE hriPosition) {
  EnableControls(page, {IDC_1DCODE_FONT_A, IDC_1DCODE_FONT_B}, hriPosition != kHriNotPrinted);
}

// The entry's numbers, lists and HRI font into the controls.
void LoadEntry(Code1DPage& page, const Barcode1DSettings& entry) {
  // Quiet because each CB_SETCURSEL and spin position set here is the page's own doing. The type
  // list is not set here; callers that need it set it themselves.
  QuietScope quiet(page);
  const HWND window = page.window;
  SetArrows(window, IDC_1DCODE_WIDTH_SPIN, entry.elementWidth);
  SetArrows(window, IDC_1DCODE_HEIGHT_SPIN, static_cast<int>(entry.elementHeight));
  SendDlgItemMessageW(window, IDC_1DCODE_HRI_POSITION, CB_SETCURSEL, entry.hriPosition, 0);
  SetArrows(window, IDC_1DCODE_GS1_WIDTH_SPIN, entry.gs1ElementWidth);
  SetArrows(window, IDC_1DCODE_GS1_ROW_HEIGHT_SPIN, static_cast<int>(entry.gs1RowHeight));
  SetArrows(window, IDC_1DCODE_GS1_2D_ROW_HEIGHT_SPIN, static_cast<int>(entry.gs1TwoDRowHeight));
  SetArrows(window, IDC_1DCODE_GS1_SEPARATOR_SPIN, entry.gs1SeparatorHeight);
  // gs1Hri is stored from 1, so a value of 1 selects row 0, which is "Primary and Secondary Data".
  SendDlgItemMessageW(window, IDC_1DCODE_GS1_HRI, CB_SETCURSEL, static_cast<WPARAM>(entry.gs1Hri - 1), 0);
  SendDlgItemMessageW(window, IDC_1DCODE_GS1_EXPANDED, CB_SETCURSEL, entry.gs1Expanded, 0);
  EnableFontRadios(window, entry.hriPosition);
  SetChecked(window, IDC_1DCODE_FONT_A, entry.hriFont == 0);
  SetChecked(window, IDC_1DCODE_FONT_B, entry.hriFont != 0);
  // The Expanded list is enabled only for the GS1 DataBar Expanded type.
  EnableControls(window, {IDC_1DCODE_GS1_EXPANDED}, entry.type == kGs1DataBarExpanded1DType);
}

void FillFixedLists(HWND page, BYTE type) {
  const HWND fonts = GetDlgItem(page, IDC_1DCODE_FONT);
  // The font list starts on entry 0 because InitializePage loads the record's first entry.
  for (const WCHAR* name : kFontNames) SendMessageW(fonts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageW(fonts, CB_SETCURSEL, 0, 0);
  const HWND types = GetDlgItem(page, IDC_1DCODE_TYPE);
  for (const Symbology1D& symbology : k1DSymbologies)
    SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(symbology.name));
  // The type list is selected by the type value, so k1DSymbologies must be in type order.
  SendMessageW(types, CB_SETCURSEL, type, 0);
}

void AttachTooltips(HWND page) {
  AttachTooltip(page);
  for (const ControlText& tip : kTooltips) SubclassForTooltip(GetDlgItem(page, tip.controlId), Code1DTexts()[tip.text]);
}

// The order of steps matters. The GS1 group is collected before it is moved over the general
// group. The lists are filled and the ranges set before LoadEntry selects within them. Quiet stays
// true throughout because OpenPage clears it only afterwards.
void InitializePage(Code1DPage& page) {
  const HWND window = page.window;
  const Barcode1DSettings& first = page.record->barcode1D[0];
  page.generalGroup = ControlsInGroup(window, IDC_1DCODE_GENERAL_GROUP);
  page.gs1Group = ControlsInGroup(window, IDC_1DCODE_GS1_GROUP);
  MoveGroupOnto(window, page.gs1Group, IDC_1DCODE_GS1_GROUP, IDC_1DCODE_GENERAL_GROUP);
  ShowGroupOf(page, first.type);
  SetControlTexts(window, Code1DTexts(), kCaptions);
  FillFixedLists(window, first.type);
  SetUpNumberFields(window);
  FillPositionList(window, 0);
  FillGs1HriList(window, 0);
  FillExpandedList(window, 0);
  CheckGs1Kind(window, false);
  LoadEntry(page, first);
  PutSampleData(window, first.type);
  ShowHeight(page, first);
  AttachTooltips(window);
}

// Controls ----------------------------------------------------------------------------------------------

void OnFontChosen(Code1DPage& page) {
  // Changing fonts only shows another entry and stores nothing, so the page is not marked changed.
  const Barcode1DSettings& entry = CurrentEntry(page);
  ShowGroupOf(page, entry.type);
  // The Independence or Composite choice is not stored, so every GS1 font opens on Independence
  // with the 2D row height disabled.
  if (IsGs1DataBar1DType(entry.type)) CheckGs1Kind(page.window, false);
  {
    QuietScope quiet(page);
    SendDlgItemMessageW(page.window, IDC_1DCODE_TYPE, CB_SETCURSEL, entry.type, 0);
    LoadEntry(page, entry);
    PutSampleData(page.window, entry.type);
  }
  ShowHeight(page, entry);
}

void OnTypeChosen(Code1DPage& page) {
  // The list index is used as the type value, in the order FillFixedLists added k1DSymbologies.
  const int index = SelectedIndex(page.window, IDC_1DCODE_TYPE);
  if (index < 0) return;
  const auto type = static_cast<BYTE>(index);
  ShowGroupOf(page, type);
  CurrentEntry(page).type = type;
  EnableControls(page.window, {IDC_1DCODE_GS1_EXPANDED}, type == kGs1DataBarExpanded1DType);
  PutSampleData(page.window, type);
  MarkChanged(page.window);
}

// The height boxes follow every change of the stored total height.
void HeightChanged(Code1DPage& page) {
  Barcode1DSettings& entry = CurrentEntry(page);
  // The HRI position and HRI font handlers call this after storing, so the total height takes in
  // their new values.
  entry.totalHeight = TotalHeightDots(entry);
  ShowHeight(page, entry);
}

// A typed number is clamped and stored at once. A number above the range is corrected in the edit at once
// (more digits cannot bring it back); one below it, which the next digit may complete, when the person
// leaves the edit. While the edit is empty nothing is stored; leaving it empty stores the lower end.
void OnNumberEdited(Code1DPage& page, const NumberField& field, bool leaving) {
  // With the height range 1..255, typing 0 stores 1 and puts 1 back into the edit. With the GS1
  // row height 2..250, typing 1 stores 2 but leaves the 1 so that 15 can follow; typing 300 stores
  // 250 and rewrites the edit at once. Leaving the edit empty stores the lower end, 2.
  BOOL number = FALSE;
  const auto typed = static_cast<int>(GetDlgItemInt(page.window, field.edit, &number, FALSE));
  if (!number && !leaving && DialogItemText(page.window, field.edit).empty()) return;
  const int value = field.range.clamp(number ? typed : 0);
  Barcode1DSettings& entry = CurrentEntry(page);
  field.store(entry, value);
  // The rewrite is quiet, so the EN_CHANGE it may cause does not call this function again.
  if (leaving || value <= typed) {
    QuietScope quiet(page);
    SetArrows(page.window, field.arrows, value);
  }
  // Only the height field changes the total height, through its store function.
  if (field.edit == IDC_1DCODE_HEIGHT) ShowHeight(page, entry);
  MarkChanged(page.window);
}

void OnPositionChosen(Code1DPage& page) {
  const int index = SelectedIndex(page.window, IDC_1DCODE_HRI_POSITION);
  if (index < 0) return;
  // Stored before HeightChanged, which reads it.
  CurrentEntry(page).hriPosition = static_cast<BYTE>(index);
  // "Not printed" disables the font radio buttons.
  EnableFontRadios(page.window, static_cast<BYTE>(index));
  HeightChanged(page);
  MarkChanged(page.window);
}

void OnHriFontChosen(Code1DPage& page, BYTE font) {
  CurrentEntry(page).hriFont = font;
  HeightChanged(page);
  MarkChanged(page.window);
}

void OnListChosen(Code1DPage& page, int id) {
  const int index = SelectedIndex(page.window, id);
  if (index < 0) return;
  Barcode1DSettings& entry = CurrentEntry(page);
  if (id == IDC_1DCODE_GS1_HRI)
    entry.gs1Hri = static_cast<BYTE>(index + 1);
  else
    entry.gs1Expanded = static_cast<BYTE>(index);
  MarkChanged(page.window);
}

// The test print -----------------------------------------------------------------------------------------

void PrintTestSymbol(Code1DPage& page) {
  // Built from the current font's entry and the Data text as the printer will get it. No blocks
  // means the entry and data could not be turned into a print, and only the error message is
  // shown.
  const std::optional<TestPrintBlocks> blocks =
      Build1DTestPrint(CurrentEntry(page), TestDataText(page.window, IDC_1DCODE_DATA));
  if (!blocks) {
    ShowMessage(page.window, Message(MessageText::barcode1DError1), Message(MessageText::error), MB_OK);
    return;
  }
  SendTestPrint(SheetPrinter(page.sheet), kBarcodeJobName, *blocks);
}

bool OnNumberCommand(Code1DPage& page, int id, int code) {
  // Claims every notification from a number edit, so none of them reaches the switch below. Only
  // EN_CHANGE and EN_KILLFOCUS act; EN_KILLFOCUS is the "leaving" case.
  for (const NumberField& field : kNumberFields) {
    if (field.edit != id) continue;
    if (code == EN_CHANGE || code == EN_KILLFOCUS) OnNumberEdited(page, field, code == EN_KILLFOCUS);
    return true;
  }
  return false;
}

void OnCommand(Code1DPage& page, int id, int code) {
  if (OnNumberCommand(page, id, code)) return;
  switch (id) {
    case IDC_1DCODE_FONT:
      if (code == CBN_SELCHANGE) OnFontChosen(page);
      return;
    case IDC_1DCODE_TYPE:
      if (code == CBN_SELCHANGE) OnTypeChosen(page);
      return;
    case IDC_1DCODE_HRI_POSITION:
      if (code == CBN_SELCHANGE) OnPositionChosen(page);
      return;
    case IDC_1DCODE_GS1_HRI:
    case IDC_1DCODE_GS1_EXPANDED:
      if (code == CBN_SELCHANGE) OnListChosen(page, id);
      return;
    case IDC_1DCODE_FONT_A:
    case IDC_1DCODE_FONT_B:
      // FONT_B stores 1 and FONT_A stores 0, as LoadEntry reads them back.
      if (code == BN_CLICKED) OnHriFontChosen(page, id == IDC_1DCODE_FONT_B ? 1 : 0);
      return;
    case IDC_1DCODE_INDEPENDENCE:
    case IDC_1DCODE_COMPOSITE:
      if (code == BN_CLICKED) CheckGs1Kind(page.window, id == IDC_1DCODE_COMPOSITE);
      return;
    case IDC_1DCODE_DATA:
      // Any notification from the Data edit re-checks its length, so an empty Data box disables
      // Print until text is typed.
      EnableControls(page.window, {IDC_1DCODE_PRINT}, GetWindowTextLengthW(GetDlgItem(page.window, id)) > 0);
      return;
    case IDC_1DCODE_PRINT:
      if (code == BN_CLICKED) PrintTestSymbol(page);
      return;
    default:
      return;
  }
}

// The dialog ---------------------------------------------------------------------------------------------

// The record of the sheet; a record of defaults when the sheet gave none, so the page still works.
void OpenPage(HWND window, const PROPSHEETPAGEW* sheetPage) {
  // The state lives on the heap and belongs to the window through KeepPageState until ClosePage.
  // Because of that, `record` may point at the object's own `fallback` member.
  auto* page = new Code1DPage;
  page->window = window;
  page->sheet = sheetPage ? reinterpret_cast<DocSheetContext*>(sheetPage->lParam) : nullptr;
  const OEMUIPSPARAM* param = page->sheet ? page->sheet->uiParam : nullptr;
  // The host's record comes through the sheet record's pOEMDM. Without a sheet, a sheet record or
  // a record, the page works on defaults that no one keeps.
  page->record = param && param->pOEMDM ? static_cast<PrivateSettings*>(param->pOEMDM) : nullptr;
  if (!page->record) {
    FillDefaults(page->fallback);
    page->record = &page->fallback;
  }
  KeepPageState(window, page);
  InitializePage(*page);
  page->quiet = false;
}

void ClosePage(HWND window) {
  // The unique_ptr deletes the state when the function returns. The stored pointer is cleared, so
  // later messages find none and are not handled.
  const std::unique_ptr<Code1DPage> page(PageState<Code1DPage>(window));
  KeepPageState<Code1DPage>(window, nullptr);
}

INT_PTR OnNotify(Code1DPage& page, const NMHDR& header) {
  switch (header.code) {
    case PSN_APPLY:
      // Refreshes the height boxes from the current entry before the host is told the page
      // applied.
      ShowHeight(page, CurrentEntry(page));
      if (page.sheet) ReportPageApplied(*page.sheet);
      MarkUnchanged(page.window);
      // Always accepts Apply. The record was already changed in place with each edit.
      return Answer(page.window, PSNRET_NOERROR);
    case PSN_SETACTIVE:
    case PSN_KILLACTIVE:
      // Activation and deactivation are always accepted; no field blocks leaving the page.
      return Answer(page.window, PSNRET_NOERROR);
    default:
      return FALSE;
  }
}

INT_PTR OnMessage(Code1DPage& page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      // Returns FALSE so that the default painting still runs after the texts are reloaded.
      ReloadTexts(page);
      return FALSE;
    case WM_COMMAND:
      // Commands arriving while quiet are taken as handled but do nothing.
      if (!page.quiet) OnCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      return OnNotify(page, *reinterpret_cast<const NMHDR*>(lParam));
    default:
      return FALSE;
  }
}

}  // namespace

TextSection& Code1DTexts() {
  // Built on the first call and shared by every page and call after it. Load fills it with the
  // current language.
  static TextSection section(u"1DCODE", kCode1DKeys);
  return section;
}

void LoadCode1DTexts() {
  Code1DTexts().Load();
}

LPCWSTR Code1DPageTitle() {
  // The title comes from whatever language was loaded last.
  return Code1DTexts()[kForm];
}

INT_PTR CALLBACK Code1DPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // For WM_INITDIALOG, lParam is the property sheet page. Returning TRUE lets the dialog give
    // focus to its first control.
    OpenPage(window, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
    return TRUE;
  }
  if (message == WM_DESTROY) {
    ClosePage(window);
    return FALSE;
  }
  // Messages that arrive before WM_INITDIALOG or after WM_DESTROY find no state and go unhandled.
  Code1DPage* page = PageState<Code1DPage>(window);
  return page ? OnMessage(*page, message, wParam, lParam) : FALSE;
}
