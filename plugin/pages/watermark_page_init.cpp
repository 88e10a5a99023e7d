// The Water Mark page's opening: the kind's radio button and controls, the bitmap path, the text box, the
// machine's TrueType faces, style, size, angle, position, size and brightness from the record, and the
// tooltips; and the repaint that reloads the texts.
#include <iterator>
#include <span>

#include "commctrl.h"
#include "imaging/watermark_text.h"
#include "pages/watermark_page.h"
#include "pages/watermark_page_internal.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// EnableKindControls enables the image group only for an image and the text group only for a text.
// It enables the common group for either kind.
constexpr int kImageControls[] = {IDC_WATERMARK_BITMAP_PATH, IDC_WATERMARK_BROWSE};
constexpr int kTextControls[] = {IDC_WATERMARK_TEXT,     IDC_WATERMARK_FONT,          IDC_WATERMARK_STYLE,
                                 IDC_WATERMARK_FONTSIZE, IDC_WATERMARK_FONTSIZE_SPIN, IDC_WATERMARK_ANGLE};
constexpr int kCommonControls[] = {IDC_WATERMARK_POSITION, IDC_WATERMARK_SIZE, IDC_WATERMARK_BRIGHTNESS};

// Caps what can be typed in the text combo box's edit at 16 characters.
constexpr int kTextBoxLimit = 16;
// Two digits are enough for the largest font size, 72.
constexpr int kFontSizeDigits = 2;

void EnableAll(HWND page, std::span<const int> ids, bool enable) {
  for (int id : ids) EnableWindow(GetDlgItem(page, id), enable ? TRUE : FALSE);
}

// Any mode other than image or text checks No, so an unknown stored value shows as no watermark.
void CheckKind(HWND page, BYTE mode) {
  CheckDlgButton(page, IDC_WATERMARK_RADIO_NO, mode == kImageWatermark || mode == kTextWatermark ? 0 : 1);
  CheckDlgButton(page, IDC_WATERMARK_RADIO_IMAGE, mode == kImageWatermark ? 1 : 0);
  CheckDlgButton(page, IDC_WATERMARK_RADIO_TEXT, mode == kTextWatermark ? 1 : 0);
}

// FillTextBox must run first so that entry 0 exists when an empty stored text selects it.
void ShowText(HWND page, const PrivateSettings& record) {
  FillTextBox(page);
  SendDlgItemMessageW(page, IDC_WATERMARK_TEXT, CB_LIMITTEXT, kTextBoxLimit, 0);
  const std::u16string text(StoredText(record.watermarkText));
  if (!text.empty())
    SetDlgItemTextW(page, IDC_WATERMARK_TEXT, text.c_str());
  else
    SendDlgItemMessageW(page, IDC_WATERMARK_TEXT, CB_SETCURSEL, 0, 0);
}

// The first face is selected before the stored face is looked up, so a face that is not installed
// leaves the first face selected. A start index of -1 searches the whole list.
void FillFontList(HWND page, const PrivateSettings& record) {
  const HWND list = GetDlgItem(page, IDC_WATERMARK_FONT);
  // The device context is only needed while the faces are listed, and is released right after.
  const HDC dc = GetDC(page);
  for (const std::u16string& face : WatermarkFaceNames(dc))
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
  ReleaseDC(page, dc);
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  const std::u16string face(StoredText(record.watermarkFont));
  SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face.c_str()));
}

// The value text is read back from the slider after setting it, so it shows what the slider holds
// rather than the record's raw value.
void SetUpSlider(HWND page, int slider, int valueText, int maximum, int position) {
  SendDlgItemMessageW(page, slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, maximum));
  SetSliderPosition(page, slider, position);
  SetDlgItemInt(page, valueText, static_cast<UINT>(SliderPosition(page, slider)), FALSE);
}

// The spin range limits the arrows to kFontSizeMin..kFontSizeMax. The two-digit edit limit stops
// longer numbers from being typed.
void SetUpNumbers(HWND page, const PrivateSettings& record) {
  SendDlgItemMessageW(page, IDC_WATERMARK_FONTSIZE, EM_LIMITTEXT, kFontSizeDigits, 0);
  SendDlgItemMessageW(page, IDC_WATERMARK_FONTSIZE_SPIN, UDM_SETRANGE32, kFontSizeMin, kFontSizeMax);
  SendDlgItemMessageW(page, IDC_WATERMARK_FONTSIZE_SPIN, UDM_SETPOS32, 0, record.watermarkFontSize);
  SetUpSlider(page, IDC_WATERMARK_ANGLE, IDC_WATERMARK_ANGLE_VALUE, kAngleMax, static_cast<int>(record.watermarkAngle));
  SetUpSlider(page, IDC_WATERMARK_SIZE, IDC_WATERMARK_SIZE_VALUE, kSizeMax, record.watermarkSize);
  SetUpSlider(page, IDC_WATERMARK_BRIGHTNESS, IDC_WATERMARK_BRIGHTNESS_VALUE, kBrightnessMax,
              record.watermarkBrightness);
}

}  // namespace

// Also called when a kind's radio button is clicked, so the enabled groups always follow the
// current mode.
void EnableKindControls(HWND page, BYTE mode) {
  const bool any = mode == kImageWatermark || mode == kTextWatermark;
  EnableAll(page, kImageControls, mode == kImageWatermark);
  EnableAll(page, kTextControls, mode == kTextWatermark);
  EnableAll(page, kCommonControls, any);
}

// Only reads the record. Captions are set first, then kind, path, text, font, style, numbers and
// position are filled from the record, and tooltips come last.
void InitializeWatermarkPage(WatermarkPage& page) {
  const HWND window = page.window;
  const PrivateSettings& record = *page.record;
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

// The style and position selections are read from the controls before the lists are refilled, so
// the person's unsaved choices survive the new texts. The font list and text box are not refilled.
void ReloadWatermarkTexts(WatermarkPage& page) {
  RefreshLanguagePath();
  LoadWatermarkTexts();
  SetWatermarkCaptions(page.window);
  FillStyleList(page.window, SelectedIndex(page.window, IDC_WATERMARK_STYLE));
  FillPositionList(page.window, SelectedIndex(page.window, IDC_WATERMARK_POSITION));
}
