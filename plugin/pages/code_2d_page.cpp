// The 2D Code page (dialog 118): one of the two 2D barcode fonts chosen in the font list, its symbology and
// the settings of its group (PDF417, GS1 DataBar or QR; the three groups lie on one spot and only the
// current type's is shown), the fixed point size, and a test print of the "Data:" text. Every change is
// stored at once in the font's entry of the record; the host keeps the record when the sheet applies. Its
// parts, in order: the texts of section "2DCODE"; the numeric fields; the opening; the controls; the test
// print; and the dialog procedure.
#include "pages/code_2d_page.h"

#include <iterator>
#include <memory>

#include "commctrl.h"
#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "core/sheet_protocol.h"
#include "pages/barcode_print.h"
#include "pages/code_2d_page_model.h"
#include "pages/control_group.h"
#include "pages/dialog_support.h"
#include "printing/raw_job.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// One open 2D Code page and the record it edits in place.
struct Code2DPage {
  HWND window = nullptr;
  DocSheetContext* sheet = nullptr;
  PrivateSettings* record = nullptr;  // the host's record, or `fallback` when the sheet gave none
  PrivateSettings fallback{};
  std::vector<HWND> pdf417Group;
  std::vector<HWND> gs1Group;
  std::vector<HWND> qrGroup;
  bool quiet = true;  // set while the page fills its own controls: their notifications are not the person's
};

class QuietScope {
 public:
  explicit QuietScope(Code2DPage& page) : page_(page), previous_(page.quiet) { page.quiet = true; }
  ~QuietScope() { page_.quiet = previous_; }
  QuietScope(const QuietScope&) = delete;
  QuietScope& operator=(const QuietScope&) = delete;

 private:
  Code2DPage& page_;
  bool previous_;
};

// Texts --------------------------------------------------------------------------------------------------

enum Code2DKey : std::size_t {
  // Each key indexes kCode2DKeys by position, so the enum and the table must keep the same order.
  // The keys set with "=" leave room for the list entries between them: kErrorLevelFirst is 10 and
  // kGs1DataBar is 19, which leaves nine level texts at 10..18.
  kForm,
  kFontName,
  kType,
  kPoint,
  kNotice,
  kColumn,
  kElementWidth,
  kRow,
  kElementHeight,
  kErrorCorrection,
  kErrorLevelFirst,
  kGs1DataBar = kErrorLevelFirst + 9,
  kGs1Type,
  kIndependence,
  kComposite,
  kGs1Width,
  kGs12DRowHeight,
  kGs1RowHeightLabel,
  kGs1Separator,
  kGs1SegmentsLabel,
  kGs1Hri,
  kGs1HriFirst,
  // Four HRI entries follow kGs1HriFirst, so kExpanded comes four keys later.
  kExpanded = kGs1HriFirst + 4,
  kExpandedFirst,
  // Two Expanded entries follow kExpandedFirst.
  kTestPrint = kExpandedFirst + 2,
  kData,
  kPrint,
  kPdf417,
  kQr,
  kQrWidth,
  kQrLanguage,
  kLanguageFirst,
  // Two language entries, Chinese and Japanese, follow kLanguageFirst.
  kQrModel = kLanguageFirst + 2,
  kQrError,
  kTipFontName,
  kTipType,
  kTipIndependence,
  kTipComposite,
  kTipGs1Width,
  kTipGs1RowHeight,
  kTipGs12DRowHeight,
  kTipGs1Separator,
  kTipGs1Segments,
  kTipGs1Hri,
  kTipExpanded,
  kTipData,
  kTipPrint,
  kTipColumn,
  kTipPdfWidth,
  kTipRow,
  kTipPdfHeight,
  kTipPdfError,
  kTipQrWidth,
  kTipQrLanguage,
  kTipQrModel,
  kTipQrError,
  kKeyCount
};

// Each TextKey takes one of these as its third field; tooltips take the shared tooltip capacity.
constexpr DWORD kShort = 20;
constexpr DWORD kEntry = 50;
constexpr DWORD kLong = 256;
constexpr DWORD kTip = kTooltipTextCapacity;

// Each row gives a key's name in section "2DCODE", the text given with it and its capacity, in the
// order of Code2DKey.
constexpr TextKey kCode2DKeys[] = {
    {u"RC_2DCODEFORM", u"2D Code", kShort},
    {u"RC_STATIC_2DCODE_FONTNAME", u"Font Name:", kShort},
    {u"RC_STATIC_2DCODE_TYPE", u"Type:", kShort},
    {u"RC_STATIC_2DCODE_POINT", u"point", kShort},
    {u"RC_STATIC_2DCODE_NOTICE", u"Select this font size in the application.", kLong},
    {u"RC_STATIC_2DCODE_COLUMN", u"Column:", kShort},
    {u"RC_STATIC_2DCODE_ELEMENTWIDTH", u"Element Width:", kShort},
    {u"RC_STATIC_2DCODE_ROW", u"Row:", kShort},
    {u"RC_STATIC_2DCODE_ELEMENTHEIGHT", u"Element Height:", kShort},
    {u"RC_STATIC_2DCODE_ERRORCOR", u"Error Correction:", kShort},
    {u"RC_STATIC_2DCODE_ERRORCOR1", u"Error Correction Level 0", kEntry},
    {u"RC_STATIC_2DCODE_ERRORCOR2", u"Error Correction Level 1", kEntry},
    {u"RC_STATIC_2DCODE_ERRORCOR3", u"Error Correction Level 2", kEntry},
    {u"RC_STATIC_2DCODE_ERRORCOR4", u"Error Correction Level 3", kEntry},
    {u"RC_STATIC_2DCODE_ERRORCOR5", u"Error Correction Level 4", kEntry},
    {u"RC_STATIC_2DCODE_ERRORCOR6", u"Error Correction Level 5", kEntry},
    {u"RC_STATIC_2DCODE_ERRORCOR7", u"Error Correction Level 6", kEntry},
    {u"RC_STATIC_2DCODE_ERRORCOR8", u"Error Correction Level 7", kEntry},
    {u"RC_STATIC_2DCODE_ERRORCOR9", u"Error Correction Level 8", kEntry},
    {u"RC_STATIC_2DCODE_GSDATABAR", u"GS1 DataBar", kEntry},
    {u"RC_STATIC_2DCODE_GSTYPE", u"Type:", kEntry},
    {u"RC_RADIO_Independence", u"Independence", kEntry},
    {u"RC_RADIO_Complex", u"Composite", kEntry},
    {u"RC_STATIC_2DCODE_GSEWIDTH", u"Element Width:", kEntry},
    {u"RC_STATIC_2DCODE_GS2DRHEIGHT", u"2D Row Height:", kEntry},
    {u"RC_STATIC_2DCODE_GSRHEIGHT", u"Row Height:", kEntry},
    {u"RC_STATIC_2DCODE_GSSHEIGHT", u"Separator Height:", kEntry},
    {u"RC_STATIC_2DCODE_GSSNUMBER", u"Segment Number:", kEntry},
    {u"RC_STATIC_2DCODE_GSHRI", u"HRI:", kEntry},
    {u"RC_IDC_CMB_HRI21", u"Primary and Secondary Data", kEntry},
    {u"RC_IDC_CMB_HRI22", u"Primary Data", kEntry},
    {u"RC_IDC_CMB_HRI23", u"Secondary Data", kEntry},
    {u"RC_IDC_CMB_HRI24", u"None", kEntry},
    {u"RC_STATIC_2DCODE_GSAAISTD", u"Expanded:", kEntry},
    {u"RC_IDC_CMB_AI21", u"None", kEntry},
    {u"RC_IDC_CMB_AI22", u"Application Identifier Specification to Data", kLong},
    {u"RC_STATIC_2DCODE_PRINT", u"Test Print", kEntry},
    {u"RC_STATIC_2DCODE_DATA", u"Data:", kEntry},
    {u"RC_BUTTON_PRINT2D", u"Print", kEntry},
    {u"RC_STATIC_2DCODE_PDF417", u"PDF417", kEntry},
    {u"RC_STATIC_2DCODE_QR", u"QR", kEntry},
    {u"RC_STATIC_2DCODE_QREWIDTH", u"Element Width:", kEntry},
    {u"RC_STATIC_2DCODE_QRLMODE", u"Language mode:", kEntry},
    {u"RC_CMB_FONTMODE1", u"Chinese", kEntry},
    {u"RC_CMB_FONTMODE2", u"Japanese", kEntry},
    {u"RC_STATIC_2DCODE_QRMODE", u"Model:", kEntry},
    {u"RC_STATIC_2DCODE_QRECORRECTION", u"Error Correction:", kEntry},
    {u"CTEXT_FONTNAME2D", u"Select the barcode font from the drop-down list.", kTip},
    {u"CTEXT_BARCODETYPE2D", u"Select the barcode type from the drop-down list.", kTip},
    {u"CTEXT_RADIO_Independence", u"Specify the barcode type to be independent barcode.", kTip},
    {u"CTEXT_RADIO_Complex", u"Specify the barcode type to be complex barcode.", kTip},
    {u"CTEXT_EDIT_GS1WIDTH2",
     u"Specify the element width of barcode. The unit of width is dot, available range is 1-6.", kTip},
    {u"CTEXT_EDIT_GS1HEIGHT2",
     u"Specify the element height of barcode. The unit of width is dot, available range is 2-250.", kTip},
    {u"CTEXT_EDIT_ComplexHEIGHT2",
     u"Specify the basic element height of two-dimensional barcode symbol in complex barcode. This item is enabled "
     u"only when the TYPE of COMPLEX is selected. The unit of height is dot, available range is 1-10.",
     kTip},
    {u"CTEXT_EDIT_SeparatorHEIGHT2", u"Specify the height of separator. The available range is 1-10.", kTip},
    {u"CTEXT_EDIT_SECTIONNUM",
     u"Specify the section number of barcode symbol per line. This parameter needs to be set only when the barcode "
     u"type is GS1 DataBar Expanded Stacked. Available range for independent expanded stacked barcode is 2-20, and "
     u"available range for complex expanded stacked barcode is 4-20.",
     kTip},
    {u"CTEXT_CMB_HRI2", u"Specify the print content of HRI characters.", kTip},
    {u"CTEXT_CMB_AI2",
     u"Specify whether to use application identifiers. This item is enabled only when the barcode type is GS1 "
     u"DataBar Expanded Stacked.",
     kTip},
    {u"CTEXT_EDIT_PRINT2D", u"Input the data used for print test.", kTip},
    {u"CTEXT_BUTTON_PRINT2D", u"Print the test data.", kTip},
    {u"CTEXT_EDIT_COLUMN", u"Specify the column of barcode. The available range is 1-30.", kTip},
    {u"CTEXT_EDIT_WIDTH2D", u"Specify the element width of barcode. The unit of width is dot, available range is 1-7.",
     kTip},
    {u"CTEXT_EDIT_ROW", u"Specify the row of barcode. The available range is 3-90.", kTip},
    {u"CTEXT_EDIT_HEIGHT2D",
     u"Specify the element height of barcode. The unit of width is dot, available range is 2-25.", kTip},
    {u"CTEXT_ERRORCORRECTIONLEVEL", u"Specify the error correction level.", kTip},
    {u"CTEXT_EDIT_QRWIDTH", u"Specify the element width of barcode. The unit of width is dot, available range is 1-24.",
     kTip},
    {u"CTEXT_CMB_FONTMODE", u"Select language pattern from the drop-down list.", kTip},
    {u"CTEXT_CMB_TYPE", u"Select the barcode mode from the drop-down list.", kTip},
    {u"CTEXT_CMB_ERROR", u"Select the error correction level from the drop-down list.", kTip},
};
// Only the count is checked: a key added without a row, or a row without a key, fails to compile,
// but rows in the wrong order do not.
static_assert(std::size(kCode2DKeys) == kKeyCount);

// Control ids paired with caption keys; SetControlTexts applies them at opening and again in
// ReloadTexts on every paint.
constexpr ControlText kCaptions[] = {
    {IDC_2DCODE_FONT_LABEL, kFontName},
    {IDC_2DCODE_TYPE_LABEL, kType},
    {IDC_2DCODE_POINT_LABEL, kPoint},
    {IDC_2DCODE_NOTICE, kNotice},
    {IDC_2DCODE_PDF_GROUP, kPdf417},
    {IDC_2DCODE_PDF_COLUMNS_LABEL, kColumn},
    {IDC_2DCODE_PDF_WIDTH_LABEL, kElementWidth},
    {IDC_2DCODE_PDF_ROWS_LABEL, kRow},
    {IDC_2DCODE_PDF_HEIGHT_LABEL, kElementHeight},
    {IDC_2DCODE_PDF_ERROR_LABEL, kErrorCorrection},
    {IDC_2DCODE_GS1_GROUP, kGs1DataBar},
    {IDC_2DCODE_GS1_TYPE_LABEL, kGs1Type},
    {IDC_2DCODE_INDEPENDENCE, kIndependence},
    {IDC_2DCODE_COMPOSITE, kComposite},
    {IDC_2DCODE_GS1_WIDTH_LABEL, kGs1Width},
    {IDC_2DCODE_GS1_2D_ROW_HEIGHT_LABEL, kGs12DRowHeight},
    {IDC_2DCODE_GS1_ROW_HEIGHT_LABEL, kGs1RowHeightLabel},
    {IDC_2DCODE_GS1_SEPARATOR_LABEL, kGs1Separator},
    {IDC_2DCODE_GS1_SEGMENTS_LABEL, kGs1SegmentsLabel},
    {IDC_2DCODE_GS1_HRI_LABEL, kGs1Hri},
    {IDC_2DCODE_GS1_EXPANDED_LABEL, kExpanded},
    {IDC_2DCODE_QR_GROUP, kQr},
    {IDC_2DCODE_QR_WIDTH_LABEL, kQrWidth},
    {IDC_2DCODE_QR_LANGUAGE_LABEL, kQrLanguage},
    {IDC_2DCODE_QR_MODEL_LABEL, kQrModel},
    {IDC_2DCODE_QR_ERROR_LABEL, kQrError},
    {IDC_2DCODE_TEST_GROUP, kTestPrint},
    {IDC_2DCODE_DATA_LABEL, kData},
    {IDC_2DCODE_PRINT, kPrint},
};

// Control ids paired with tooltip keys; only AttachTooltips uses them, and InitializePage calls it
// once.
constexpr ControlText kTooltips[] = {
    {IDC_2DCODE_FONT, kTipFontName},
    {IDC_2DCODE_TYPE, kTipType},
    {IDC_2DCODE_INDEPENDENCE, kTipIndependence},
    {IDC_2DCODE_COMPOSITE, kTipComposite},
    {IDC_2DCODE_GS1_WIDTH, kTipGs1Width},
    {IDC_2DCODE_GS1_ROW_HEIGHT, kTipGs1RowHeight},
    {IDC_2DCODE_GS1_2D_ROW_HEIGHT, kTipGs12DRowHeight},
    {IDC_2DCODE_GS1_SEPARATOR, kTipGs1Separator},
    {IDC_2DCODE_GS1_SEGMENTS, kTipGs1Segments},
    {IDC_2DCODE_GS1_HRI, kTipGs1Hri},
    {IDC_2DCODE_GS1_EXPANDED, kTipExpanded},
    {IDC_2DCODE_DATA, kTipData},
    {IDC_2DCODE_PRINT, kTipPrint},
    {IDC_2DCODE_PDF_COLUMNS, kTipColumn},
    {IDC_2DCODE_PDF_WIDTH, kTipPdfWidth},
    {IDC_2DCODE_PDF_ROWS, kTipRow},
    {IDC_2DCODE_PDF_HEIGHT, kTipPdfHeight},
    {IDC_2DCODE_PDF_ERROR, kTipPdfError},
    {IDC_2DCODE_QR_WIDTH, kTipQrWidth},
    {IDC_2DCODE_QR_LANGUAGE, kTipQrLanguage},
    {IDC_2DCODE_QR_MODEL, kTipQrModel},
    {IDC_2DCODE_QR_ERROR, kTipQrError},
};

// The lists whose entries are not language texts.
constexpr const WCHAR* kFontNames[kBarcode2DCount] = {u"2D Code1", u"2D Code2"};
// The stored qrModel is one more than the list index: model 1 is index 0 (see LoadEntry and
// OnListChosen).
constexpr const WCHAR* kModels[] = {u"1", u"2"};
// The stored qrErrorLevel is the index into these letters, with no offset.
constexpr const WCHAR* kQrErrorLevels[] = {u"L", u"M", u"H", u"Q"};

// Only the PDF417 type enables these; EnableFieldsOf disables them for every other type.
constexpr int kPdf417Fields[] = {IDC_2DCODE_PDF_COLUMNS,    IDC_2DCODE_PDF_COLUMNS_SPIN, IDC_2DCODE_PDF_WIDTH,
                                 IDC_2DCODE_PDF_WIDTH_SPIN, IDC_2DCODE_PDF_ROWS,         IDC_2DCODE_PDF_ROWS_SPIN,
                                 IDC_2DCODE_PDF_HEIGHT,     IDC_2DCODE_PDF_HEIGHT_SPIN,  IDC_2DCODE_PDF_ERROR};
// Enabled only for GS1 DataBar Expanded Stacked.
constexpr int kExpandedStackedFields[] = {IDC_2DCODE_GS1_SEGMENTS, IDC_2DCODE_GS1_SEGMENTS_SPIN,
                                          IDC_2DCODE_GS1_EXPANDED};

// Resets the list first, so calling it again replaces the entries rather than appending to them. A
// selection of -1 leaves no entry selected.
void FillList(HWND page, int id, std::span<const WCHAR* const> entries, int selection) {
  const HWND list = GetDlgItem(page, id);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const WCHAR* entry : entries) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

// Empties a list and fills it with `count` texts of the section from `firstKey`, selecting `selection`.
void FillTextList(HWND page, int id, std::size_t firstKey, std::size_t count, int selection) {
  // The texts are taken from consecutive keys, so the entries of one list must stay adjacent in
  // Code2DKey.
  std::vector<const WCHAR*> entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back(Code2DTexts()[firstKey + i]);
  FillList(page, id, entries, selection);
}

// The language lists: error correction (nine levels), HRI, Expanded and the QR language mode.
void FillLanguageLists(HWND page, int error, int hri, int expanded, int language) {
  // The counts here must match the gaps that Code2DKey leaves after each First key.
  FillTextList(page, IDC_2DCODE_PDF_ERROR, kErrorLevelFirst, 9, error);
  FillTextList(page, IDC_2DCODE_GS1_HRI, kGs1HriFirst, 4, hri);
  FillTextList(page, IDC_2DCODE_GS1_EXPANDED, kExpandedFirst, 2, expanded);
  FillTextList(page, IDC_2DCODE_QR_LANGUAGE, kLanguageFirst, 2, language);
}

// Repainting: reloads the texts, sets the captions and rebuilds the language lists.
void ReloadTexts(Code2DPage& page) {
  // Any WM_COMMAND raised while captions and lists are rebuilt is ignored, so repainting stores
  // nothing into the record.
  QuietScope quiet(page);
  const HWND window = page.window;
  // The path is refreshed before loading, so a language changed elsewhere shows at the next paint.
  RefreshLanguagePath();
  LoadCode2DTexts();
  SetControlTexts(window, Code2DTexts(), kCaptions);
  // The arguments are evaluated before FillLanguageLists empties any list, so each list is rebuilt
  // with the selection it had before.
  FillLanguageLists(window, SelectedIndex(window, IDC_2DCODE_PDF_ERROR), SelectedIndex(window, IDC_2DCODE_GS1_HRI),
                    SelectedIndex(window, IDC_2DCODE_GS1_EXPANDED), SelectedIndex(window, IDC_2DCODE_QR_LANGUAGE));
}

// The numeric fields ---------------------------------------------------------------------------------------

struct NumberField {
  // Holds one numeric edit with its up-down arrows, the range used both to limit and to clamp, and
  // the function that writes a clamped value into the entry's field.
  int edit;
  int arrows;
  FieldRange range;
  void (*store)(Barcode2DSettings& entry, int value);
};

// OnNumberCommand finds a field here by its edit id. Each store casts to the width of its field;
// the value has already been clamped, so the cast keeps it.
const NumberField kNumberFields[] = {
    {IDC_2DCODE_PDF_COLUMNS, IDC_2DCODE_PDF_COLUMNS_SPIN, kPdfColumns,
     [](Barcode2DSettings& entry, int value) { entry.pdfColumns = static_cast<BYTE>(value); }},
    {IDC_2DCODE_PDF_WIDTH, IDC_2DCODE_PDF_WIDTH_SPIN, kPdfElementWidth,
     [](Barcode2DSettings& entry, int value) { entry.pdfElementWidth = static_cast<BYTE>(value); }},
    {IDC_2DCODE_PDF_ROWS, IDC_2DCODE_PDF_ROWS_SPIN, kPdfRows,
     [](Barcode2DSettings& entry, int value) { entry.pdfRows = static_cast<BYTE>(value); }},
    {IDC_2DCODE_PDF_HEIGHT, IDC_2DCODE_PDF_HEIGHT_SPIN, kPdfElementHeight,
     [](Barcode2DSettings& entry, int value) { entry.pdfElementHeight = static_cast<BYTE>(value); }},
    {IDC_2DCODE_GS1_WIDTH, IDC_2DCODE_GS1_WIDTH_SPIN, kGs1ElementWidth,
     [](Barcode2DSettings& entry, int value) { entry.gs1ElementWidth = static_cast<BYTE>(value); }},
    {IDC_2DCODE_GS1_ROW_HEIGHT, IDC_2DCODE_GS1_ROW_HEIGHT_SPIN, kGs1RowHeight,
     [](Barcode2DSettings& entry, int value) { entry.gs1RowHeight = static_cast<DWORD>(value); }},
    {IDC_2DCODE_GS1_2D_ROW_HEIGHT, IDC_2DCODE_GS1_2D_ROW_HEIGHT_SPIN, kGs1TwoDRowHeight,
     [](Barcode2DSettings& entry, int value) { entry.gs1TwoDRowHeight = static_cast<DWORD>(value); }},
    {IDC_2DCODE_GS1_SEPARATOR, IDC_2DCODE_GS1_SEPARATOR_SPIN, kGs1SeparatorHeight,
     [](Barcode2DSettings& entry, int value) { entry.gs1SeparatorHeight = static_cast<BYTE>(value); }},
    {IDC_2DCODE_GS1_SEGMENTS, IDC_2DCODE_GS1_SEGMENTS_SPIN, kGs1Segments,
     [](Barcode2DSettings& entry, int value) { entry.gs1Segments = static_cast<BYTE>(value); }},
    {IDC_2DCODE_QR_WIDTH, IDC_2DCODE_QR_WIDTH_SPIN, kQrElementWidth,
     [](Barcode2DSettings& entry, int value) { entry.qrElementWidth = static_cast<BYTE>(value); }},
};

// Callers that move the arrows hold a QuietScope, so any notification raised by the move is not
// treated as typing.
void SetArrows(HWND page, int arrows, int value) {
  SendDlgItemMessageW(page, arrows, UDM_SETPOS32, 0, value);
}

void SetArrowRange(HWND page, int arrows, const FieldRange& range) {
  // UDM_SETRANGE32 takes the low end in wParam and the high end in lParam.
  SendDlgItemMessageW(page, arrows, UDM_SETRANGE32, static_cast<WPARAM>(range.low), range.high);
}

// The edits are limited to the digit count of their range, and the arrows get the same range. The
// segment arrows get their range again from CheckGs1Kind.
void SetUpNumberFields(HWND page) {
  for (const NumberField& field : kNumberFields) {
    SendDlgItemMessageW(page, field.edit, EM_LIMITTEXT, static_cast<WPARAM>(field.range.digits()), 0);
    SetArrowRange(page, field.arrows, field.range);
  }
}

// Opening -----------------------------------------------------------------------------------------------

std::size_t CurrentFont(HWND page) {
  // With no selection, or an index beyond the two fonts, the first font is used, so CurrentEntry
  // always names a valid entry.
  const int index = SelectedIndex(page, IDC_2DCODE_FONT);
  return index >= 0 && static_cast<std::size_t>(index) < kBarcode2DCount ? static_cast<std::size_t>(index) : 0;
}

// Returns a reference into the record, so each store edits the host's record, or the fallback, in
// place.
Barcode2DSettings& CurrentEntry(Code2DPage& page) {
  return page.record->barcode2D[CurrentFont(page.window)];
}

// Shows the controls of the type's group and hides those of the other two; the group vectors must
// already be filled by StackGroups.
void ShowGroupOf(Code2DPage& page, BYTE type) {
  const Code2DGroup group = SymbologyOf2DType(type).group;
  ShowControls(page.pdf417Group, group == Code2DGroup::pdf417);
  ShowControls(page.gs1Group, group == Code2DGroup::gs1DataBar);
  ShowControls(page.qrGroup, group == Code2DGroup::qrCode);
}

// The PDF417 fields only for PDF417; the segment number and Expanded only for GS1 DataBar Expanded Stacked.
void EnableFieldsOf(HWND page, BYTE type) {
  EnableControls(page, kPdf417Fields, type == kPdf417Type);
  EnableControls(page, kExpandedStackedFields, type == kGs1ExpandedStackedType);
}

// The segment range follows the radio buttons on screen, not anything stored, since the choice is
// never stored.
bool IsComposite(HWND page) {
  return IsChecked(page, IDC_2DCODE_COMPOSITE);
}

const FieldRange& SegmentRange(HWND page) {
  return IsComposite(page) ? kGs1CompositeSegments : kGs1Segments;
}

// Independence: the 2D row height off, segments 2..20. Composite: the 2D row height on, segments 4..20 (a
// smaller number in the edit becomes 4, which the edit's change stores). The choice itself is not stored.
void CheckGs1Kind(HWND page, bool composite) {
  // Both radios are set explicitly, so exactly one is checked whatever their previous state.
  SetChecked(page, IDC_2DCODE_INDEPENDENCE, !composite);
  SetChecked(page, IDC_2DCODE_COMPOSITE, composite);
  EnableControls(page, {IDC_2DCODE_GS1_2D_ROW_HEIGHT, IDC_2DCODE_GS1_2D_ROW_HEIGHT_SPIN}, composite);
  // The digit limit is the same for both kinds; only the range changes.
  SendDlgItemMessageW(page, IDC_2DCODE_GS1_SEGMENTS, EM_LIMITTEXT, static_cast<WPARAM>(kGs1Segments.digits()), 0);
  const FieldRange& range = SegmentRange(page);
  SetArrowRange(page, IDC_2DCODE_GS1_SEGMENTS_SPIN, range);
  // Only Composite can raise the number, because 4..20 lies inside 2..20. Example: 3 in the edit,
  // Composite chosen, so 3 < 4 and the edit becomes 4. An empty edit reads as 0 and also becomes
  // 4. Whether the new number is stored depends on the caller: after a click it is stored; after a
  // font change, which holds a QuietScope, it is not.
  if (composite && static_cast<int>(GetDlgItemInt(page, IDC_2DCODE_GS1_SEGMENTS, nullptr, FALSE)) < range.low)
    SetDlgItemInt(page, IDC_2DCODE_GS1_SEGMENTS, static_cast<UINT>(range.low), FALSE);
  // The range shown beside the edit matches SegmentRange.
  SetDlgItemTextW(page, IDC_2DCODE_GS1_SEGMENTS_RANGE, composite ? u"[ 4 . . 20 ]" : u"[ 2 . . 20 ]");
}

// The test data every font and type change puts back, which enables Print.
void PutSampleData(HWND page) {
  // Setting the text while quiet raises no handled EN_CHANGE, so Print is enabled here directly.
  SetDlgItemTextW(page, IDC_2DCODE_DATA, k2DSampleData);
  EnableControls(page, {IDC_2DCODE_PRINT}, true);
}

// CB_SETCURSEL raises no CBN_SELCHANGE, so a selection made here is not stored back.
void Select(HWND page, int id, int index) {
  SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The entry's type, numbers and lists into the controls.
void LoadEntry(Code2DPage& page, const Barcode2DSettings& entry) {
  // Moving the arrows and selecting entries must not reach OnNumberEdited or OnListChosen, which
  // would write the values back into the entry.
  QuietScope quiet(page);
  const HWND window = page.window;
  // The type list is built from k2DSymbologies in order, so a stored type is its index.
  Select(window, IDC_2DCODE_TYPE, entry.type);
  SetArrows(window, IDC_2DCODE_PDF_COLUMNS_SPIN, entry.pdfColumns);
  SetArrows(window, IDC_2DCODE_PDF_ROWS_SPIN, entry.pdfRows);
  SetArrows(window, IDC_2DCODE_PDF_WIDTH_SPIN, entry.pdfElementWidth);
  SetArrows(window, IDC_2DCODE_PDF_HEIGHT_SPIN, entry.pdfElementHeight);
  Select(window, IDC_2DCODE_PDF_ERROR, entry.pdfErrorLevel);
  SetArrows(window, IDC_2DCODE_GS1_WIDTH_SPIN, entry.gs1ElementWidth);
  SetArrows(window, IDC_2DCODE_GS1_ROW_HEIGHT_SPIN, static_cast<int>(entry.gs1RowHeight));
  SetArrows(window, IDC_2DCODE_GS1_2D_ROW_HEIGHT_SPIN, static_cast<int>(entry.gs1TwoDRowHeight));
  SetArrows(window, IDC_2DCODE_GS1_SEPARATOR_SPIN, entry.gs1SeparatorHeight);
  SetArrows(window, IDC_2DCODE_GS1_SEGMENTS_SPIN, entry.gs1Segments);
  // gs1Hri is stored one above the index: 1 selects the first entry, and a stored 0 gives -1,
  // which leaves none selected.
  Select(window, IDC_2DCODE_GS1_HRI, entry.gs1Hri - 1);
  Select(window, IDC_2DCODE_GS1_EXPANDED, entry.gs1Expanded);
  SetArrows(window, IDC_2DCODE_QR_WIDTH_SPIN, entry.qrElementWidth);
  Select(window, IDC_2DCODE_QR_LANGUAGE, entry.qrLanguageMode);
  // qrModel is stored one above the index, like gs1Hri.
  Select(window, IDC_2DCODE_QR_MODEL, entry.qrModel - 1);
  Select(window, IDC_2DCODE_QR_ERROR, entry.qrErrorLevel);
}

// Selection 0 is only provisional: LoadEntry then selects the entry's stored values.
void FillFixedLists(HWND page) {
  FillList(page, IDC_2DCODE_FONT, kFontNames, 0);
  std::vector<const WCHAR*> types;
  for (const Symbology2D& symbology : k2DSymbologies) types.push_back(symbology.name);
  FillList(page, IDC_2DCODE_TYPE, types, 0);
  FillList(page, IDC_2DCODE_QR_MODEL, kModels, 0);
  FillList(page, IDC_2DCODE_QR_ERROR, kQrErrorLevels, 0);
}

// The page's tooltip is attached before the controls are subclassed to show their texts.
void AttachTooltips(HWND page) {
  AttachTooltip(page);
  for (const ControlText& tip : kTooltips) SubclassForTooltip(GetDlgItem(page, tip.controlId), Code2DTexts()[tip.text]);
}

// The PDF417 and QR groups are moved onto the GS1 group's spot; each group's members are taken first.
void StackGroups(Code2DPage& page) {
  // All three member lists are taken before either group is moved.
  const HWND window = page.window;
  page.pdf417Group = ControlsInGroup(window, IDC_2DCODE_PDF_GROUP);
  page.gs1Group = ControlsInGroup(window, IDC_2DCODE_GS1_GROUP);
  page.qrGroup = ControlsInGroup(window, IDC_2DCODE_QR_GROUP);
  MoveGroupOnto(window, page.pdf417Group, IDC_2DCODE_PDF_GROUP, IDC_2DCODE_GS1_GROUP);
  MoveGroupOnto(window, page.qrGroup, IDC_2DCODE_QR_GROUP, IDC_2DCODE_GS1_GROUP);
}

// The order matters: the groups must be collected before ShowGroupOf, the lists filled before
// LoadEntry selects in them, and CheckGs1Kind must come first so the segment arrows have a range
// when the stored number goes in. Everything runs while quiet is still true from construction.
void InitializePage(Code2DPage& page) {
  const HWND window = page.window;
  // The first font is shown at opening, matching the font list's selection 0.
  const Barcode2DSettings& first = page.record->barcode2D[0];
  StackGroups(page);
  ShowGroupOf(page, first.type);
  SetControlTexts(window, Code2DTexts(), kCaptions);
  FillFixedLists(window);
  SetDlgItemTextW(window, IDC_2DCODE_POINT, k2DPointSize);
  SetUpNumberFields(window);
  FillLanguageLists(window, 0, 0, 0, 0);
  PutSampleData(window);
  CheckGs1Kind(window, false);
  LoadEntry(page, first);
  EnableFieldsOf(window, first.type);
  AttachTooltips(window);
}

// Controls ----------------------------------------------------------------------------------------------

void OnFontChosen(Code2DPage& page) {
  // This runs after CBN_SELCHANGE, so CurrentEntry already names the newly chosen font.
  const Barcode2DSettings& entry = CurrentEntry(page);
  QuietScope quiet(page);
  // Every font change returns to Independence, and because it runs while quiet, a segment number
  // raised by CheckGs1Kind is not stored.
  CheckGs1Kind(page.window, false);
  LoadEntry(page, entry);
  ShowGroupOf(page, entry.type);
  EnableFieldsOf(page.window, entry.type);
  PutSampleData(page.window);
}

void OnTypeChosen(Code2DPage& page) {
  const int index = SelectedIndex(page.window, IDC_2DCODE_TYPE);
  if (index < 0) return;
  // The index is the type, because the list follows k2DSymbologies.
  const auto type = static_cast<BYTE>(index);
  CurrentEntry(page).type = type;
  EnableFieldsOf(page.window, type);
  ShowGroupOf(page, type);
  MarkChanged(page.window);
  // Quiet only for the sample text, so its EN_CHANGE does not reach OnCommand; PutSampleData
  // enables Print itself.
  QuietScope quiet(page);
  PutSampleData(page.window);
}

// A typed number is clamped and stored at once. A number above the range is corrected in the edit at once
// (more digits cannot bring it back); one below it, which the next digit may complete, when the person
// leaves the edit. While the edit is empty nothing is stored; leaving it empty stores the lower end.
void OnNumberEdited(Code2DPage& page, const NumberField& field, bool leaving) {
  // Example with the Composite segment range 4..20. Typing "3" stores 4 but leaves "3" in the
  // edit, since 4 > 3 and the next digit may still complete the number; leaving then sets 4.
  // Typing "25" stores 20 and rewrites the edit at once, since 20 <= 25.
  BOOL number = FALSE;
  const auto typed = static_cast<int>(GetDlgItemInt(page.window, field.edit, &number, FALSE));
  // Text that is not empty but not a number is taken as 0, so the low end is stored.
  if (!number && !leaving && DialogItemText(page.window, field.edit).empty()) return;
  // Only the segment edit's range depends on the radios; every other field uses its fixed range.
  const FieldRange& range = field.edit == IDC_2DCODE_GS1_SEGMENTS ? SegmentRange(page.window) : field.range;
  const int value = range.clamp(number ? typed : 0);
  field.store(CurrentEntry(page), value);
  // value <= typed covers both an exact number and one above the range. For a non-number, typed is
  // 0, which is always below value, so only leaving rewrites the edit.
  if (leaving || value <= typed) {
    // The arrows rewrite the edit, and the quiet flag stops that from re-entering this handler.
    QuietScope quiet(page);
    SetArrows(page.window, field.arrows, value);
  }
  MarkChanged(page.window);
}

// Only the six lists named in OnCommand reach here, so the default case is the QR error list.
void OnListChosen(Code2DPage& page, int id) {
  const int index = SelectedIndex(page.window, id);
  if (index < 0) return;
  Barcode2DSettings& entry = CurrentEntry(page);
  const auto value = static_cast<BYTE>(index);
  switch (id) {
    case IDC_2DCODE_PDF_ERROR:
      entry.pdfErrorLevel = value;
      break;
    case IDC_2DCODE_GS1_HRI:
      // HRI is stored one above the index, matching LoadEntry's "- 1".
      entry.gs1Hri = static_cast<BYTE>(value + 1);
      break;
    case IDC_2DCODE_GS1_EXPANDED:
      entry.gs1Expanded = value;
      break;
    case IDC_2DCODE_QR_LANGUAGE:
      entry.qrLanguageMode = value;
      break;
    case IDC_2DCODE_QR_MODEL:
      entry.qrModel = static_cast<BYTE>(value + 1);
      break;
    default:
      entry.qrErrorLevel = value;
      break;
  }
  MarkChanged(page.window);
}

// Nothing in the entry changes here, but a raised segment number is stored through the edit's
// change, and the page is marked changed either way.
void OnGs1KindChosen(Code2DPage& page, bool composite) {
  CheckGs1Kind(page.window, composite);
  MarkChanged(page.window);
}

// The test print -----------------------------------------------------------------------------------------

void PrintTestSymbol(Code2DPage& page) {
  // Build2DTestPrint returns nothing when it refuses the data; the person then sees the error
  // message and nothing is sent.
  const std::optional<TestPrintBlocks> blocks =
      Build2DTestPrint(CurrentEntry(page), TestDataText(page.window, IDC_2DCODE_DATA));
  if (!blocks) {
    ShowMessage(page.window, Message(MessageText::barcode2DError1), Message(MessageText::error), MB_OK);
    return;
  }
  // The blocks are sent as one raw job to the sheet's printer under the 2D job name.
  SendTestPrint(SheetPrinter(page.sheet), k2DCodeJobName, *blocks);
}

// Returns true for any notification from a number edit, so OnCommand stops there; only EN_CHANGE
// and EN_KILLFOCUS act.
bool OnNumberCommand(Code2DPage& page, int id, int code) {
  for (const NumberField& field : kNumberFields) {
    if (field.edit != id) continue;
    if (code == EN_CHANGE || code == EN_KILLFOCUS) OnNumberEdited(page, field, code == EN_KILLFOCUS);
    return true;
  }
  return false;
}

void OnCommand(Code2DPage& page, int id, int code) {
  if (OnNumberCommand(page, id, code)) return;
  switch (id) {
    case IDC_2DCODE_FONT:
      if (code == CBN_SELCHANGE) OnFontChosen(page);
      return;
    case IDC_2DCODE_TYPE:
      if (code == CBN_SELCHANGE) OnTypeChosen(page);
      return;
    case IDC_2DCODE_PDF_ERROR:
    case IDC_2DCODE_GS1_HRI:
    case IDC_2DCODE_GS1_EXPANDED:
    case IDC_2DCODE_QR_LANGUAGE:
    case IDC_2DCODE_QR_MODEL:
    case IDC_2DCODE_QR_ERROR:
      if (code == CBN_SELCHANGE) OnListChosen(page, id);
      return;
    case IDC_2DCODE_INDEPENDENCE:
    case IDC_2DCODE_COMPOSITE:
      if (code == BN_CLICKED) OnGs1KindChosen(page, id == IDC_2DCODE_COMPOSITE);
      return;
    case IDC_2DCODE_DATA:
      // Any notification from the data edit re-checks Print: it is disabled while the text is
      // empty.
      EnableControls(page.window, {IDC_2DCODE_PRINT}, GetWindowTextLengthW(GetDlgItem(page.window, id)) > 0);
      return;
    case IDC_2DCODE_PRINT:
      if (code == BN_CLICKED) PrintTestSymbol(page);
      return;
    default:
      return;
  }
}

// The dialog ---------------------------------------------------------------------------------------------

// The record of the sheet; a record of defaults when the sheet gave none, so the page still works.
void OpenPage(HWND window, const PROPSHEETPAGEW* sheetPage) {
  // The page state is owned by the window from here until ClosePage deletes it.
  auto* page = new Code2DPage;
  page->window = window;
  // A missing PROPSHEETPAGEW or a null lParam gives a null sheet; applying then reports nothing.
  page->sheet = sheetPage ? reinterpret_cast<DocSheetContext*>(sheetPage->lParam) : nullptr;
  const OEMUIPSPARAM* param = page->sheet ? page->sheet->uiParam : nullptr;
  // The record is the host's pOEMDM block, read as PrivateSettings, and edits go straight into it.
  page->record = param && param->pOEMDM ? static_cast<PrivateSettings*>(param->pOEMDM) : nullptr;
  if (!page->record) {
    FillDefaults(page->fallback);
    page->record = &page->fallback;
  }
  // The state is attached before initialising, so messages raised meanwhile find the page, and
  // they are ignored because quiet starts true.
  KeepPageState(window, page);
  InitializePage(*page);
  // Quiet is cleared only now, so from here on notifications are the person's.
  page->quiet = false;
}

void ClosePage(HWND window) {
  // The unique_ptr deletes the state on return, and the cleared pointer makes later messages
  // return FALSE.
  const std::unique_ptr<Code2DPage> page(PageState<Code2DPage>(window));
  KeepPageState<Code2DPage>(window, nullptr);
}

INT_PTR OnNotify(Code2DPage& page, const NMHDR& header) {
  switch (header.code) {
    // The record already holds every change, so applying only reports to the sheet and clears the
    // changed mark.
    case PSN_APPLY:
      if (page.sheet) ReportPageApplied(*page.sheet);
      MarkUnchanged(page.window);
      return Answer(page.window, PSNRET_NOERROR);
    case PSN_SETACTIVE:
    // Entering and leaving are always accepted: the numbers are clamped as they are typed.
    case PSN_KILLACTIVE:
      return Answer(page.window, PSNRET_NOERROR);
    default:
      return FALSE;
  }
}

INT_PTR OnMessage(Code2DPage& page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Texts are reloaded on every paint. FALSE leaves the painting itself to the default handling.
    case WM_PAINT:
      ReloadTexts(page);
      return FALSE;
    case WM_COMMAND:
      // LOWORD is the control id and HIWORD the notification code. While quiet the command is
      // dropped, but TRUE is returned all the same.
      if (!page.quiet) OnCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      return OnNotify(page, *reinterpret_cast<const NMHDR*>(lParam));
    default:
      return FALSE;
  }
}

}  // namespace

// The section is built on the first call and then shared by every page and by the title.
TextSection& Code2DTexts() {
  static TextSection section(u"2DCODE", kCode2DKeys);
  return section;
}

void LoadCode2DTexts() {
  Code2DTexts().Load();
}

// The title is the text of key kForm, so it is only current after LoadCode2DTexts.
LPCWSTR Code2DPageTitle() {
  return Code2DTexts()[kForm];
}

INT_PTR CALLBACK Code2DPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_INITDIALOG is handled before the state lookup, since the state does not exist yet; TRUE
  // lets the dialog set the default focus.
  if (message == WM_INITDIALOG) {
    OpenPage(window, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
    return TRUE;
  }
  if (message == WM_DESTROY) {
    ClosePage(window);
    return FALSE;
  }
  // Messages before WM_INITDIALOG or after WM_DESTROY find no state and get FALSE.
  Code2DPage* page = PageState<Code2DPage>(window);
  return page ? OnMessage(*page, message, wParam, lParam) : FALSE;
}
