// The Water Mark page (dialog 131) of the document sheet: no watermark, an image watermark from a bitmap
// file, or a text watermark in a chosen font, style, size and angle; its position, size and brightness;
// a live preview; and the page's 24-bit bitmap file in the user's temporary folder. Every change is stored
// in the record at once, redraws the preview and enables the sheet's Apply button. The open page's state
// lives in its user slot. Its parts, in order: the texts of section "WATERMARK"; the opening; the controls;
// Browse; the preview; Apply; and the dialog procedure with the sheet's notifications.
#include "pages/watermark_page.h"

#include <array>
#include <iterator>
#include <memory>

#include "commctrl.h"
#include "commdlg.h"
#include "core/plugin_state.h"
#include "core/sheet_protocol.h"
#include "imaging/watermark_bitmap.h"
#include "imaging/watermark_preview.h"
#include "imaging/watermark_text.h"
#include "pages/dialog_support.h"
#include "pages/watermark_page_model.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"
#include "winuser_gdi.h"

namespace {

// One open Water Mark page and the record it edits in place.
struct WatermarkPage {
  // The page's own window; every control lookup uses it.
  HWND window = nullptr;
  DocSheetContext* sheet = nullptr;
  // All edits go straight into *record, so the host sees every change without waiting for Apply.
  PrivateSettings* record = nullptr;  // the host's record, or `fallback` when the sheet gave none
  PrivateSettings fallback{};
  // Starts true so that the notifications caused by filling the controls during the opening are
  // ignored; OpenPage clears it once the opening is done.
  bool quiet = true;  // set while the page fills its own controls: their notifications are not the person's
};

// Keeps a page quiet for a scope.
class QuietScope {
 public:
  // Saves the previous value so that nested scopes restore the flag correctly.
  explicit QuietScope(WatermarkPage& page) : page_(page), previous_(page.quiet) { page.quiet = true; }
  ~QuietScope() { page_.quiet = previous_; }
  QuietScope(const QuietScope&) = delete;
  QuietScope& operator=(const QuietScope&) = delete;

 private:
  WatermarkPage& page_;
  bool previous_;
};

void ShowInformation(HWND page, MessageText text) {
  ShowMessage(page, Message(text), Message(MessageText::information), MB_OK | MB_ICONINFORMATION);
}

void ShowError(HWND page, MessageText text) {
  ShowMessage(page, Message(text), Message(MessageText::error), MB_OK | MB_ICONERROR);
}

// An error box for a bitmap failure, shown only while reports are allowed (once per process).
void ReportBitmapFailure(HWND page, MessageText text) {
  auto& state = WatermarkState();
  if (!state.reportsAllowed) return;
  // The flag is cleared before the box is shown, so a failure reported while the box is open shows
  // no second box.
  state.reportsAllowed = false;
  ShowError(page, text);
}

// Texts --------------------------------------------------------------------------------------------------

enum WatermarkKey : std::size_t {
  kForm,
  kRadioNo,
  kRadioImage,
  kBitmapLabel,
  kBrowse,
  kRadioText,
  kTextLabel,
  kFontTypeLabel,
  kFontStyleLabel,
  // First of the four style names; kFontSizeLabel skips past them, so kStyleFirst is 9 and
  // kFontSizeLabel is 13.
  kStyleFirst,
  kFontSizeLabel = kStyleFirst + 4,
  kAngleLabel,
  kPositionLabel,
  kPositionFirst,
  // The ten position names are 16..25, so kSizeLabel is 26 and kKeyCount ends up as 41.
  kSizeLabel = kPositionFirst + 10,
  kBrightnessLabel,
  kTipRadioNo,
  kTipRadioImage,
  kTipPictureName,
  kTipSelectPicture,
  kTipRadioText,
  kTipComboText,
  kTipComboFontType,
  kTipComboFontStyle,
  kTipEditFontSize,
  kTipSliderAngle,
  kTipComboPosition,
  kTipSliderSize,
  kTipSliderLight,
  kKeyCount
};

// Title 20 characters, captions and list entries 40, tooltips 1024.
constexpr DWORD kTitleCapacity = 20;
constexpr DWORD kCaptionCapacity = 40;
constexpr DWORD kTipCapacity = 1024;

// The entries must follow WatermarkKey in order; the static_assert checks only their number.
constexpr TextKey kWatermarkKeys[] = {
    {u"RC_WATERMARKFORM", u"Water Mark", kTitleCapacity},
    {u"RC_RADIO_NO", u"No Water Mark", kCaptionCapacity},
    {u"RC_RADIO_IMAGE", u"Image Water Mark", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_BMP", u"Bitmap:", kCaptionCapacity},
    {u"RC_SELECT_PICTURE", u"Browse...", kCaptionCapacity},
    {u"RC_RADIO_TEXT", u"Text Water Mark", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_TEXT", u"Text:", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_FONTTYPE", u"Font Type:", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_FONTSTYLE", u"Font Style:", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_FONTSTYLE1", u"Regular", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_FONTSTYLE2", u"Italic", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_FONTSTYLE3", u"Bold", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_FONTSTYLE4", u"Bold Italic", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_FONTSIZE", u"Font Size:", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_ANGLE", u"Angle:", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION", u"Print Position:", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION1", u"Left-Top", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION2", u"Center-Top", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION3", u"Right-Top", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION4", u"Left-Middle", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION5", u"Center-Middle", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION6", u"Right-Middle", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION7", u"Left-Bottom", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION8", u"Center-Bottom", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION9", u"Right-Bottom", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_POSITION10", u"Tiled", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_SIZE", u"Size:", kCaptionCapacity},
    {u"RC_STATIC_WATERMARK_BRIGHTNESS", u"Brightness:", kCaptionCapacity},
    {u"CTEXT_RADIO_NO",
     u"Whether to use watermark printing function. Watermark printing is not used if this item is selected.",
     kTipCapacity},
    {u"CTEXT_RADIO_IMAGE",
     u"'Whether to use watermark printing function. Please select one bitmap to be as watermark of printing if this "
     u"item is selected.",
     kTipCapacity},
    {u"CTEXT_PICTURE_NAME", u"Select the path of watermark bitmap.", kTipCapacity},
    {u"CTEXT_SELECT_PICTURE", u"Select the path of watermark bitmap.", kTipCapacity},
    {u"CTEXT_RADIO_TEXT",
     u"Whether to use watermark printing function. Please select one text to be as watermark of printing if this "
     u"item is selected.",
     kTipCapacity},
    {u"CTEXT_COMBO_TEXT", u"Select or edit the text used as watermark.", kTipCapacity},
    {u"CTEXT_COMBO_FONTTYPE", u"Set the font type of text used as watermark.", kTipCapacity},
    {u"CTEXT_COMBO_FONTSTYLE", u"Set the font style of text used as watermark.", kTipCapacity},
    {u"CTEXT_EDIT_FONTSIZE", u"Set the font size of text used as watermark.", kTipCapacity},
    {u"CTEXT_SLIDER_ANGLE", u"Set the rotation angle of text used as watermark.", kTipCapacity},
    {u"CTEXT_COMBO_POSITION", u"Set the print position of watermark.", kTipCapacity},
    {u"CTEXT_SLIDER_SIZE", u"Set the zoom size of watermark.", kTipCapacity},
    {u"CTEXT_SLIDER_LIGHT", u"Set the brightness of watermark.", kTipCapacity},
};
static_assert(std::size(kWatermarkKeys) == kKeyCount);

// Static captions only; the title, the style names and the position names are set elsewhere.
constexpr ControlText kCaptions[] = {
    {IDC_WATERMARK_RADIO_NO, kRadioNo},
    {IDC_WATERMARK_RADIO_IMAGE, kRadioImage},
    {IDC_WATERMARK_BITMAP_LABEL, kBitmapLabel},
    {IDC_WATERMARK_BROWSE, kBrowse},
    {IDC_WATERMARK_RADIO_TEXT, kRadioText},
    {IDC_WATERMARK_TEXT_LABEL, kTextLabel},
    {IDC_WATERMARK_FONT_LABEL, kFontTypeLabel},
    {IDC_WATERMARK_STYLE_LABEL, kFontStyleLabel},
    {IDC_WATERMARK_FONTSIZE_LABEL, kFontSizeLabel},
    {IDC_WATERMARK_ANGLE_LABEL, kAngleLabel},
    {IDC_WATERMARK_POSITION_LABEL, kPositionLabel},
    {IDC_WATERMARK_SIZE_LABEL, kSizeLabel},
    {IDC_WATERMARK_BRIGHTNESS_LABEL, kBrightnessLabel},
};

// The text box's edit field is not listed here; AttachWatermarkTooltips gives it the box's
// tooltip.
constexpr ControlText kTooltips[] = {
    {IDC_WATERMARK_RADIO_NO, kTipRadioNo},        {IDC_WATERMARK_RADIO_IMAGE, kTipRadioImage},
    {IDC_WATERMARK_BITMAP_PATH, kTipPictureName}, {IDC_WATERMARK_BROWSE, kTipSelectPicture},
    {IDC_WATERMARK_RADIO_TEXT, kTipRadioText},    {IDC_WATERMARK_TEXT, kTipComboText},
    {IDC_WATERMARK_FONT, kTipComboFontType},      {IDC_WATERMARK_STYLE, kTipComboFontStyle},
    {IDC_WATERMARK_FONTSIZE, kTipEditFontSize},   {IDC_WATERMARK_ANGLE, kTipSliderAngle},
    {IDC_WATERMARK_POSITION, kTipComboPosition},  {IDC_WATERMARK_SIZE, kTipSliderSize},
    {IDC_WATERMARK_BRIGHTNESS, kTipSliderLight},
};

// The text box's fixed entries; they are not language texts.
constexpr const WCHAR* kTextEntries[] = {
    u"CONFIDENTIAL", u"DO NOT COPY", u"TOP SECRET", u"DRAFT", u"PROOF", u"FINAL", u"COPY", u"FILE COPY",
};

// The list is emptied first, so refilling never doubles its entries; a selection of -1 or beyond
// the entries leaves nothing selected.
void FillList(HWND page, int id, std::size_t firstKey, std::size_t count, int selection) {
  const HWND list = GetDlgItem(page, id);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (std::size_t i = 0; i < count; ++i)
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WatermarkTexts()[firstKey + i]));
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

void SetWatermarkCaptions(HWND page) {
  SetControlTexts(page, WatermarkTexts(), kCaptions);
}

// Adds the entries without emptying the box; ShowText calls it once, during the opening.
void FillTextBox(HWND page) {
  const HWND box = GetDlgItem(page, IDC_WATERMARK_TEXT);
  for (const WCHAR* entry : kTextEntries) SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

// Empties and refills the style list (four entries) or the position list (ten), selecting `selection`.
void FillStyleList(HWND page, int selection) {
  FillList(page, IDC_WATERMARK_STYLE, kStyleFirst, 4, selection);
}

void FillPositionList(HWND page, int selection) {
  FillList(page, IDC_WATERMARK_POSITION, kPositionFirst, 10, selection);
}

// The text box's edit field lies over the box and takes the mouse, so it carries the box's tooltip too.
void AttachWatermarkTooltips(HWND page) {
  AttachTooltip(page);
  for (const ControlText& tip : kTooltips)
    SubclassForTooltip(GetDlgItem(page, tip.controlId), WatermarkTexts()[tip.text]);
  // The edit field is looked up as the box's child of class "Edit"; when the box has none, only
  // the box keeps the tooltip.
  const HWND textField = FindWindowExW(GetDlgItem(page, IDC_WATERMARK_TEXT), nullptr, u"Edit", nullptr);
  if (textField) SubclassForTooltip(textField, WatermarkTexts()[kTipComboText]);
}

// Repainting: reloads the texts, sets the captions and rebuilds the style and position lists.
void ReloadWatermarkTexts(WatermarkPage& page) {
  RefreshLanguagePath();
  LoadWatermarkTexts();
  SetWatermarkCaptions(page.window);
  // Each selection is read before its list is emptied, so the same index is selected again among
  // the names in the new language.
  FillStyleList(page.window, SelectedIndex(page.window, IDC_WATERMARK_STYLE));
  FillPositionList(page.window, SelectedIndex(page.window, IDC_WATERMARK_POSITION));
}

// Opening ------------------------------------------------------------------------------------------------

constexpr int kImageControls[] = {IDC_WATERMARK_BITMAP_PATH, IDC_WATERMARK_BROWSE};
// The groups switched on and off together by EnableKindControls.
constexpr int kTextControls[] = {IDC_WATERMARK_TEXT,     IDC_WATERMARK_FONT,          IDC_WATERMARK_STYLE,
                                 IDC_WATERMARK_FONTSIZE, IDC_WATERMARK_FONTSIZE_SPIN, IDC_WATERMARK_ANGLE};
constexpr int kCommonControls[] = {IDC_WATERMARK_POSITION, IDC_WATERMARK_SIZE, IDC_WATERMARK_BRIGHTNESS};

// The text box takes at most 16 characters and the font size edit two digits, so a typed size is
// at most 99.
constexpr int kTextBoxLimit = 16;
constexpr int kFontSizeDigits = 2;

void CheckKind(HWND page, BYTE mode) {
  // Any mode other than image or text checks "No", so an unknown stored value shows as no
  // watermark.
  CheckDlgButton(page, IDC_WATERMARK_RADIO_NO, mode == kImageWatermark || mode == kTextWatermark ? 0 : 1);
  CheckDlgButton(page, IDC_WATERMARK_RADIO_IMAGE, mode == kImageWatermark ? 1 : 0);
  CheckDlgButton(page, IDC_WATERMARK_RADIO_TEXT, mode == kTextWatermark ? 1 : 0);
}

void ShowText(HWND page, const PrivateSettings& record) {
  FillTextBox(page);
  SendDlgItemMessageW(page, IDC_WATERMARK_TEXT, CB_LIMITTEXT, kTextBoxLimit, 0);
  // With no stored text the first fixed entry is selected; the record is not changed until the
  // person edits the box.
  const std::u16string text(StoredText(record.watermarkText));
  if (!text.empty())
    SetDlgItemTextW(page, IDC_WATERMARK_TEXT, text.c_str());
  else
    SendDlgItemMessageW(page, IDC_WATERMARK_TEXT, CB_SETCURSEL, 0, 0);
}

void FillFontList(HWND page, const PrivateSettings& record) {
  const HWND list = GetDlgItem(page, IDC_WATERMARK_FONT);
  // The device context is used only to list the font faces and is released right after.
  const HDC dc = GetDC(page);
  for (const std::u16string& face : WatermarkFaceNames(dc))
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
  ReleaseDC(page, dc);
  // The first face is selected first; CB_SELECTSTRING with -1 searches the whole list for an entry
  // beginning with the stored face and leaves that first selection when none matches.
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  const std::u16string face(StoredText(record.watermarkFont));
  SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face.c_str()));
}

void SetUpSlider(HWND page, int slider, int valueText, int maximum, int position) {
  SendDlgItemMessageW(page, slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, maximum));
  SetSliderPosition(page, slider, position);
  // The number beside a slider is read back from the slider, so it shows the position the slider
  // took inside its range rather than the raw stored value.
  SetDlgItemInt(page, valueText, static_cast<UINT>(SliderPosition(page, slider)), FALSE);
}

void SetUpNumbers(HWND page, const PrivateSettings& record) {
  SendDlgItemMessageW(page, IDC_WATERMARK_FONTSIZE, EM_LIMITTEXT, kFontSizeDigits, 0);
  // The arrows cover kFontSizeMin..kFontSizeMax and start at the record's size.
  SendDlgItemMessageW(page, IDC_WATERMARK_FONTSIZE_SPIN, UDM_SETRANGE32, kFontSizeMin, kFontSizeMax);
  SendDlgItemMessageW(page, IDC_WATERMARK_FONTSIZE_SPIN, UDM_SETPOS32, 0, record.watermarkFontSize);
  SetUpSlider(page, IDC_WATERMARK_ANGLE, IDC_WATERMARK_ANGLE_VALUE, kAngleMax, static_cast<int>(record.watermarkAngle));
  SetUpSlider(page, IDC_WATERMARK_SIZE, IDC_WATERMARK_SIZE_VALUE, kSizeMax, record.watermarkSize);
  SetUpSlider(page, IDC_WATERMARK_BRIGHTNESS, IDC_WATERMARK_BRIGHTNESS_VALUE, kBrightnessMax,
              record.watermarkBrightness);
}

// Enables the controls of `mode`'s kind plus position, size and brightness; disables the others.
void EnableKindControls(HWND page, BYTE mode) {
  const bool any = mode == kImageWatermark || mode == kTextWatermark;
  EnableControls(page, kImageControls, mode == kImageWatermark);
  EnableControls(page, kTextControls, mode == kTextWatermark);
  EnableControls(page, kCommonControls, any);
}

// The opening steps: states, texts, lists, ranges and tooltips from the record.
void InitializeWatermarkPage(WatermarkPage& page) {
  const HWND window = page.window;
  const PrivateSettings& record = *page.record;
  // The lists are filled before their stored selections are applied, and the tooltips come last,
  // once the text box exists with its entries.
  SetWatermarkCaptions(window);
  CheckKind(window, record.watermarkMode);
  EnableKindControls(window, record.watermarkMode);
  const std::u16string path(StoredText(record.watermarkBitmap));
  SetDlgItemTextW(window, IDC_WATERMARK_BITMAP_PATH, path.c_str());
  ShowText(window, record);
  FillFontList(window, record);
  FillStyleList(window, record.watermarkFontStyle);
  SetUpNumbers(window, record);
  FillPositionList(window, record.watermarkPosition);
  AttachWatermarkTooltips(window);
}

// Controls -----------------------------------------------------------------------------------------------

void RedrawPreview(WatermarkPage& page);
void BrowseForBitmap(WatermarkPage& page);

// Every change takes this path: the preview is redrawn, then the sheet is told that the page
// changed.
void Changed(WatermarkPage& page) {
  RedrawPreview(page);
  MarkChanged(page.window);
}

void ChooseNone(WatermarkPage& page) {
  // Choosing none also clears printAsGraphics and raises the plug-in's watermarkCleared flag.
  page.record->watermarkMode = kNoWatermark;
  page.record->printAsGraphics = 0;
  Plugin().watermarkCleared = true;
  EnableKindControls(page.window, kNoWatermark);
  Changed(page);
}

// Choosing an image or a text prints every text as graphics; the person is told when that starts.
void ChooseWatermark(WatermarkPage& page, BYTE mode) {
  page.record->watermarkMode = mode;
  // The message is shown only when printAsGraphics was off, so switching between image and text
  // does not show it again.
  if (page.record->printAsGraphics == 0) {
    ShowInformation(page.window, MessageText::watermarkInformation1);
    page.record->printAsGraphics = 1;
  }
  EnableKindControls(page.window, mode);
  // The flag makes the next preview load the image's pixels again from the page's bitmap file.
  WatermarkState().reloadImage = true;
  Changed(page);
}

// Keeps the record, the slider and its number in step.
void SetSize(WatermarkPage& page, int size) {
  page.record->watermarkSize = static_cast<BYTE>(size);
  SetSliderPosition(page.window, IDC_WATERMARK_SIZE, size);
  SetDlgItemInt(page.window, IDC_WATERMARK_SIZE_VALUE, static_cast<UINT>(size), FALSE);
}

void OnTextChosen(WatermarkPage& page, bool fromList) {
  // On CBN_SELCHANGE the box's edit text does not yet hold the new choice, so the chosen entry is
  // read from the list instead.
  const std::u16string text =
      fromList ? SelectedEntry(page.window, IDC_WATERMARK_TEXT) : DialogItemText(page.window, IDC_WATERMARK_TEXT);
  StoreText(page.record->watermarkText, text, false);
  Changed(page);
}

void OnFontChosen(WatermarkPage& page) {
  StoreText(page.record->watermarkFont, SelectedEntry(page.window, IDC_WATERMARK_FONT));
  Changed(page);
}

void OnStyleChosen(WatermarkPage& page) {
  page.record->watermarkFontStyle = static_cast<BYTE>(SelectedIndex(page.window, IDC_WATERMARK_STYLE));
  Changed(page);
}

void OnPositionChosen(WatermarkPage& page) {
  const int position = SelectedIndex(page.window, IDC_WATERMARK_POSITION);
  page.record->watermarkPosition = static_cast<BYTE>(position);
  // When SizeForPosition gives a different size for the new position, the slider and its number
  // are moved to that size as well.
  if (const int size = SizeForPosition(position, page.record->watermarkSize); size != page.record->watermarkSize)
    SetSize(page, size);
  Changed(page);
}

// The font size corrected in the edit and its arrows, and stored.
void StoreFontSize(WatermarkPage& page, int size) {
  {
    // Moving the arrows can rewrite the edit's text; while quiet, the EN_CHANGE this causes is
    // ignored instead of coming back here.
    QuietScope quiet(page);
    SendDlgItemMessageW(page.window, IDC_WATERMARK_FONTSIZE_SPIN, UDM_SETPOS32, 0, size);
  }
  page.record->watermarkFontSize = static_cast<BYTE>(size);
  Changed(page);
}

// While typing only a size above 72 is corrected; leaving the edit brings it within 8..72. Nothing is
// stored while the edit holds no number.
void OnFontSizeEdited(WatermarkPage& page, bool leaving) {
  BOOL number = FALSE;
  // GetDlgItemInt with FALSE reads an unsigned number; number stays FALSE for an empty edit or one
  // not holding digits.
  const auto typed = static_cast<int>(GetDlgItemInt(page.window, IDC_WATERMARK_FONTSIZE, &number, FALSE));
  if (leaving) {
    // Leaving with 5 stores kFontSizeMin; leaving an empty edit counts as 0 and is clamped to
    // kFontSizeMin too.
    StoreFontSize(page, std::clamp(number ? typed : 0, kFontSizeMin, kFontSizeMax));
  } else if (number && typed > kFontSizeMax) {
    StoreFontSize(page, kFontSizeMax);
  } else if (number) {
    page.record->watermarkFontSize = static_cast<BYTE>(typed);
    Changed(page);
  }
}

// WM_COMMAND and the sliders' scroll notifications.
void OnWatermarkCommand(WatermarkPage& page, int id, int code) {
  // Each control reacts to one or two notification codes; every other code is ignored.
  switch (id) {
    case IDC_WATERMARK_RADIO_NO:
      if (code == BN_CLICKED) ChooseNone(page);
      return;
    case IDC_WATERMARK_RADIO_IMAGE:
      if (code == BN_CLICKED) ChooseWatermark(page, kImageWatermark);
      return;
    case IDC_WATERMARK_RADIO_TEXT:
      if (code == BN_CLICKED) ChooseWatermark(page, kTextWatermark);
      return;
    case IDC_WATERMARK_BROWSE:
      if (code == BN_CLICKED) BrowseForBitmap(page);
      return;
    case IDC_WATERMARK_TEXT:
      // Both choosing from the list and typing store the text; fromList is true only for a
      // selection.
      if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) OnTextChosen(page, code == CBN_SELCHANGE);
      return;
    case IDC_WATERMARK_FONT:
      // The lists act on CBN_SELENDOK, sent when the person confirms a choice.
      if (code == CBN_SELENDOK) OnFontChosen(page);
      return;
    case IDC_WATERMARK_STYLE:
      if (code == CBN_SELENDOK) OnStyleChosen(page);
      return;
    case IDC_WATERMARK_POSITION:
      if (code == CBN_SELENDOK) OnPositionChosen(page);
      return;
    case IDC_WATERMARK_FONTSIZE:
      if (code == EN_CHANGE || code == EN_KILLFOCUS) OnFontSizeEdited(page, code == EN_KILLFOCUS);
      return;
    default:
      return;
  }
}

// Reads all three sliders, not only the one that moved, so one handler serves every slider and
// WM_CAPTURECHANGED.
void OnSliderMoved(WatermarkPage& page) {
  const HWND window = page.window;
  PrivateSettings& record = *page.record;
  record.watermarkAngle = static_cast<DWORD>(SliderPosition(window, IDC_WATERMARK_ANGLE));
  const int size = SliderPosition(window, IDC_WATERMARK_SIZE);
  // The size is first passed through SizeForPosition for the current position; a different result
  // is pushed back to the slider and its number.
  if (const int wanted = SizeForPosition(record.watermarkPosition, size); wanted != size)
    SetSize(page, wanted);
  else
    record.watermarkSize = static_cast<BYTE>(size);
  record.watermarkBrightness = static_cast<BYTE>(SliderPosition(window, IDC_WATERMARK_BRIGHTNESS));
  SetDlgItemInt(window, IDC_WATERMARK_ANGLE_VALUE, record.watermarkAngle, FALSE);
  SetDlgItemInt(window, IDC_WATERMARK_SIZE_VALUE, record.watermarkSize, FALSE);
  SetDlgItemInt(window, IDC_WATERMARK_BRIGHTNESS_VALUE, record.watermarkBrightness, FALSE);
  Changed(page);
}

// Browse: the person picks a bitmap file, converted at once into the page's 24-bit bitmap file -------------

constexpr DWORD kFileBufferLength = 510;
// The filter's description and pattern are both "*.bmp".
constexpr WCHAR kBitmapFilter[] = u"*.bmp\0*.bmp\0";

// The chosen file's full path; empty when the person cancels.
std::u16string AskForBitmap(HWND page) {
  // Both buffers start zeroed, so the dialog opens with no file name filled in.
  std::array<WCHAR, kFileBufferLength> file{};
  std::array<WCHAR, kFileBufferLength> title{};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = page;
  dialog.lpstrFilter = kBitmapFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kFileBufferLength;
  dialog.lpstrFileTitle = title.data();
  dialog.nMaxFileTitle = kFileBufferLength;
  // OFN_NOCHANGEDIR keeps the process's current folder as it was after the dialog closes.
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Cancelling, or a path too long for the buffer, makes GetOpenFileNameW return FALSE, which
  // gives an empty result.
  if (!GetOpenFileNameW(&dialog)) return {};
  return std::u16string(file.data());
}

void TakeConvertedBitmap(WatermarkPage& page, const std::u16string& source) {
  // The record keeps the chosen source path, read back from the edit so that what is stored
  // matches what is shown; the converted pixels are in the page's bitmap file.
  SetDlgItemTextW(page.window, IDC_WATERMARK_BITMAP_PATH, source.c_str());
  const std::u16string shown = DialogItemText(page.window, IDC_WATERMARK_BITMAP_PATH);
  // An empty read-back shows error 6 and stores nothing.
  if (shown.empty()) return ShowError(page.window, MessageText::watermarkError6);
  StoreText(page.record->watermarkBitmap, shown);
  WatermarkState().reloadImage = true;
  RedrawPreview(page);
  MarkChanged(page.window);
}

// A cancelled dialog does nothing; a converted file is taken, a failed target shows error 2, and
// any other result shows error 5.
void BrowseForBitmap(WatermarkPage& page) {
  const std::u16string source = AskForBitmap(page.window);
  if (source.empty()) return;
  const std::u16string target = PageBitmapFile(page.sheet);
  switch (ConvertWatermarkBitmap(source.c_str(), target.c_str())) {
    case kWatermarkBitmapConverted:
      return TakeConvertedBitmap(page, source);
    case kWatermarkBitmapTargetFailed:
      return ShowError(page.window, MessageText::watermarkError2);
    default:
      return ShowError(page.window, MessageText::watermarkError5);
  }
}

// Preview: white without a watermark; the image's pixels (loaded again from the page's bitmap file when
// the reload flag is set) or the rendered text, with the brightness, at the chosen position and size ------

// The text as the controls show it (the text box and the font list), in the record's size, style and angle.
std::unique_ptr<DibCanvas> RenderShownText(const WatermarkPage& page) {
  // The text and the face come from the controls, the size, style and angle from the record.
  const std::u16string text = DialogItemText(page.window, IDC_WATERMARK_TEXT);
  const std::u16string face = SelectedEntry(page.window, IDC_WATERMARK_FONT);
  const PrivateSettings& record = *page.record;
  return RenderWatermarkText(
      {text, face, record.watermarkFontSize, record.watermarkFontStyle, static_cast<int>(record.watermarkAngle)});
}

// A null picture draws the preview without a watermark.
void Draw(HDC dc, const RECT& area, const PrivateSettings& record, const DibCanvas* picture, int stretchMode) {
  DrawWatermarkPreview(
      dc, area, {picture, stretchMode, record.watermarkPosition, record.watermarkSize, record.watermarkBrightness});
}

// Draws the preview into the client area of 1085 now.
void RedrawPreview(WatermarkPage& page) {
  const HWND area = GetDlgItem(page.window, IDC_WATERMARK_PREVIEW);
  const PrivateSettings& record = *page.record;
  // The image is drawn only in image mode and with a stored path.
  const bool image = record.watermarkMode == kImageWatermark && record.watermarkBitmap[0] != 0;
  if (image && WatermarkState().reloadImage) {
    if (const auto failure = ReloadImagePixels(record, PageBitmapFile(page.sheet)))
      ReportBitmapFailure(page.window, *failure);
    // When the flag is still set after the attempt, nothing is drawn this time and the preview
    // keeps its last picture.
    if (WatermarkState().reloadImage) return;
  }
  std::unique_ptr<DibCanvas> text;
  if (record.watermarkMode == kTextWatermark) text = RenderShownText(page);
  RECT client{};
  GetClientRect(area, &client);
  // Draws straight into the preview control's device context, then invalidates it without erasing.
  const HDC dc = GetDC(area);
  // The image is stretched with COLORONCOLOR and the rendered text with BLACKONWHITE.
  if (image)
    Draw(dc, client, record, WatermarkState().imagePixels.get(), COLORONCOLOR);
  else if (text)
    Draw(dc, client, record, text.get(), BLACKONWHITE);
  else
    Draw(dc, client, record, nullptr, COLORONCOLOR);
  ReleaseDC(area, dc);
  InvalidateRect(area, nullptr, FALSE);
}

// Apply: every field taken from the controls into the record -------------------------------------------

BYTE CheckedKind(HWND page) {
  // Image is tested first, so it wins should both buttons be checked; with neither, the kind is
  // none.
  if (IsDlgButtonChecked(page, IDC_WATERMARK_RADIO_IMAGE) == BST_CHECKED) return kImageWatermark;
  if (IsDlgButtonChecked(page, IDC_WATERMARK_RADIO_TEXT) == BST_CHECKED) return kTextWatermark;
  return kNoWatermark;
}

void StoreSelection(BYTE& field, HWND page, int list) {
  // A list with no selection gives -1, which leaves the field unchanged.
  const int index = SelectedIndex(page, list);
  if (index >= 0) field = static_cast<BYTE>(index);
}

void StoreCommonFields(HWND page, PrivateSettings& record) {
  StoreSelection(record.watermarkPosition, page, IDC_WATERMARK_POSITION);
  StoreSelection(record.watermarkFontStyle, page, IDC_WATERMARK_STYLE);
  // Size, brightness, angle, style and font size are stored for every kind, including none.
  record.watermarkSize = static_cast<BYTE>(SliderPosition(page, IDC_WATERMARK_SIZE));
  record.watermarkBrightness = static_cast<BYTE>(SliderPosition(page, IDC_WATERMARK_BRIGHTNESS));
  record.watermarkAngle = static_cast<DWORD>(SliderPosition(page, IDC_WATERMARK_ANGLE));
  // The font size comes from the arrows' position rather than the edit's text.
  record.watermarkFontSize =
      static_cast<BYTE>(SendDlgItemMessageW(page, IDC_WATERMARK_FONTSIZE_SPIN, UDM_GETPOS32, 0, 0));
}

// PSN_APPLY: stores every field; for a text watermark writes the page's bitmap file. False when that file
// could not be written (the page then does not report to the host).
bool ApplyWatermarkPage(WatermarkPage& page) {
  const HWND window = page.window;
  PrivateSettings& record = *page.record;
  record.watermarkMode = CheckedKind(window);
  // printAsGraphics is switched on for any watermark but not switched off here; only ChooseNone
  // clears it.
  if (record.watermarkMode != kNoWatermark) record.printAsGraphics = 1;
  StoreCommonFields(window, record);
  if (record.watermarkMode == kImageWatermark)
    StoreText(record.watermarkBitmap, DialogItemText(window, IDC_WATERMARK_BITMAP_PATH));
  // Only a text watermark goes on to store the font and text and to write the page's bitmap file;
  // its result is the method's result.
  if (record.watermarkMode != kTextWatermark) return true;
  StoreText(record.watermarkFont, SelectedEntry(window, IDC_WATERMARK_FONT));
  StoreText(record.watermarkText, DialogItemText(window, IDC_WATERMARK_TEXT), false);
  return WriteTextBitmap(record, PageBitmapFile(page.sheet));
}

// The dialog ---------------------------------------------------------------------------------------------

// The record of the sheet; a record of defaults when the sheet gave none, so the page still works.
void OpenPage(HWND window, const PROPSHEETPAGEW* sheetPage) {
  // The record is found through PROPSHEETPAGEW.lParam, the sheet context's uiParam and its pOEMDM;
  // a null at any step falls back to the page's own record filled with defaults.
  auto* page = new WatermarkPage;
  page->window = window;
  page->sheet = sheetPage ? reinterpret_cast<DocSheetContext*>(sheetPage->lParam) : nullptr;
  const OEMUIPSPARAM* param = page->sheet ? page->sheet->uiParam : nullptr;
  page->record = param && param->pOEMDM ? static_cast<PrivateSettings*>(param->pOEMDM) : nullptr;
  if (!page->record) {
    FillDefaults(page->fallback);
    page->record = &page->fallback;
  }
  KeepPageState(window, page);
  // Counts open pages, so ClosePage frees the shared pixels only when the last one closes.
  ++WatermarkState().openPages;
  InitializeWatermarkPage(*page);
  // Cleared only after the opening, so only the person's later changes are acted on.
  page->quiet = false;
}

// The image's pixels are kept while a Water Mark page is open; the next page loads them again.
void ClosePage(HWND window) {
  const std::unique_ptr<WatermarkPage> page(PageState<WatermarkPage>(window));
  if (!page) return;
  KeepPageState<WatermarkPage>(window, nullptr);
  auto& state = WatermarkState();
  // The last page to close frees the pixels and sets the reload flag, so the next page loads the
  // file again.
  if (--state.openPages > 0) return;
  state.imagePixels.reset();
  state.reloadImage = true;
}

void Paint(WatermarkPage& page) {
  {
    // Rebuilding the lists and captions happens quietly, so their notifications are not taken for
    // the person's choices.
    QuietScope quiet(page);
    ReloadWatermarkTexts(page);
  }
  PAINTSTRUCT paint{};
  // BeginPaint and EndPaint validate the page so WM_PAINT is not sent again; the preview is drawn
  // afterwards.
  BeginPaint(page.window, &paint);
  EndPaint(page.window, &paint);
  RedrawPreview(page);
}

bool IsSlider(HWND page, HWND control) {
  for (int id : {IDC_WATERMARK_ANGLE, IDC_WATERMARK_SIZE, IDC_WATERMARK_BRIGHTNESS})
    if (control && control == GetDlgItem(page, id)) return true;
  return false;
}

void Apply(WatermarkPage& page) {
  // When the bitmap file could not be written, the host is not told and the page stays marked as
  // changed.
  if (!ApplyWatermarkPage(page)) return;
  if (page.sheet) ReportPageApplied(*page.sheet);
  MarkUnchanged(page.window);
}

INT_PTR OnNotify(WatermarkPage& page, const NMHDR& header) {
  switch (header.code) {
    case PSN_APPLY:
      Apply(page);
      // Apply is answered with PSNRET_NOERROR even when its bitmap file could not be written.
      return Answer(page.window, PSNRET_NOERROR);
    case PSN_QUERYCANCEL:
      // Cancelling sets the reload flag so that the next preview loads the image from its file
      // again; answering FALSE lets the cancel go ahead.
      WatermarkState().reloadImage = true;
      return Answer(page.window, FALSE);
    case PSN_SETACTIVE:
    case PSN_KILLACTIVE:
      return Answer(page.window, FALSE);
    default:
      return FALSE;
  }
}

INT_PTR OnMessage(WatermarkPage& page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(page);
      return TRUE;
    case WM_COMMAND:
      if (!page.quiet) OnWatermarkCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_HSCROLL:
      // Only the codes below TB_ENDTRACK, the line, page, thumb, top and bottom moves, are
      // handled; the end of a drag comes through WM_CAPTURECHANGED.
      if (!page.quiet && LOWORD(wParam) < TB_ENDTRACK && IsSlider(page.window, reinterpret_cast<HWND>(lParam)))
        OnSliderMoved(page);
      return TRUE;
    case WM_CAPTURECHANGED:
      // Stores all three sliders again whenever mouse capture changes.
      if (!page.quiet) OnSliderMoved(page);
      return FALSE;
    case WM_NOTIFY:
      return OnNotify(page, *reinterpret_cast<const NMHDR*>(lParam));
    default:
      return FALSE;
  }
}

}  // namespace

// The section is built on the first call and kept for the process.
TextSection& WatermarkTexts() {
  static TextSection section(u"WATERMARK", kWatermarkKeys);
  return section;
}

void LoadWatermarkTexts() {
  WatermarkTexts().Load();
}

LPCWSTR WatermarkPageTitle() {
  return WatermarkTexts()[kForm];
}

void ResetWatermarkPageState() {
  // Replaces the whole shared state with a default one, including the open page count and the
  // pixels.
  WatermarkState() = WatermarkProcessState{};
}

INT_PTR CALLBACK WatermarkPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Opening and closing are handled before the state lookup; every other message is ignored while
  // the page has no state.
  if (message == WM_INITDIALOG) {
    OpenPage(window, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
    return TRUE;
  }
  if (message == WM_DESTROY) {
    ClosePage(window);
    return FALSE;
  }
  WatermarkPage* page = PageState<WatermarkPage>(window);
  return page ? OnMessage(*page, message, wParam, lParam) : FALSE;
}
