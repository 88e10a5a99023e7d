// The Water Mark page's texts (section "WATERMARK"): captions and list entries of 40 units, the page title
// of 20 as the sheet's retitling reloads it, tooltips of 1024; and the lists built from them.
#include <iterator>

#include "pages/watermark_page.h"
#include "pages/watermark_page_internal.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// Indexes into kWatermarkKeys, in the table's order. kStyleFirst and kPositionFirst start runs of
// four and ten entries: kStyleFirst is 9, so the styles take 9..12 and kFontSizeLabel is 13;
// kPositionFirst is 16, so the positions take 16..25 and kSizeLabel is 26. kKeyCount comes out at
// 41.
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
  kStyleFirst,
  kFontSizeLabel = kStyleFirst + 4,
  kAngleLabel,
  kPositionLabel,
  kPositionFirst,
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

constexpr DWORD kTitleCapacity = 20;
constexpr DWORD kCaptionCapacity = 40;
constexpr DWORD kTipCapacity = 1024;

// Each entry gives a key of the section, its English text and a capacity. An entry's position in
// the array is its WatermarkKey value, so a new entry must go where its enumerator sits; the
// assertion below checks only the count.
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
// Fails to compile when an enumerator or an entry is added without the other.
static_assert(std::size(kWatermarkKeys) == kKeyCount);

// Pairs each control with the key of its caption. kForm is absent: the title reaches the sheet
// through WatermarkPageTitle, not through a control.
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

// The bitmap path field has a tooltip but no caption; the Browse button has both.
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

// Entries are added in key order, so list index i shows key firstKey + i.
void FillList(HWND page, int id, std::size_t firstKey, std::size_t count, int selection) {
  const HWND list = GetDlgItem(page, id);
  // The list is emptied first, so rebuilding it after a text reload replaces the entries rather
  // than adding to them.
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (std::size_t i = 0; i < count; ++i)
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WatermarkTexts()[firstKey + i]));
  // An index outside the list, such as -1, leaves no entry selected.
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

}  // namespace

// Built on first use and kept for the process; every text of the page is read from it by
// WatermarkKey.
TextSection& WatermarkTexts() {
  static TextSection section(u"WATERMARK", kWatermarkKeys);
  return section;
}

void LoadWatermarkTexts() {
  // Loads the section's texts again; captions and lists show them only after they are set or
  // rebuilt.
  WatermarkTexts().Load();
}

LPCWSTR WatermarkPageTitle() {
  // kForm indexes the first entry, whose capacity is kTitleCapacity.
  return WatermarkTexts()[kForm];
}

void SetWatermarkCaptions(HWND page) {
  // Only the controls in kCaptions get a text here; list entries come from FillStyleList and
  // FillPositionList.
  SetControlTexts(page, WatermarkTexts(), kCaptions);
}

void FillTextBox(HWND page) {
  const HWND box = GetDlgItem(page, IDC_WATERMARK_TEXT);
  // The entries are fixed strings, added as they stand without emptying the box first.
  for (const WCHAR* entry : kTextEntries) SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

void FillStyleList(HWND page, int selection) {
  // The 4 here and the 10 below are the run lengths that WatermarkKey reserves after kStyleFirst
  // and kPositionFirst.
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
  // FindWindowExW looks for a child of class Edit inside the text box; a box without one yields
  // null, and then only the box keeps the tooltip.
  const HWND textField = FindWindowExW(GetDlgItem(page, IDC_WATERMARK_TEXT), nullptr, u"Edit", nullptr);
  if (textField) SubclassForTooltip(textField, WatermarkTexts()[kTipComboText]);
}
