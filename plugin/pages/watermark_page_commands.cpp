// What the Water Mark page does when the person uses a control: the kind, the text, font, style and
// position lists, the font size with its clamping, and the three sliders. Every change is stored in the
// record at once, redraws the preview and enables the sheet's Apply button.
#include "commctrl.h"
#include "core/plugin_state.h"
#include "imaging/watermark_placement.h"
#include "pages/watermark_page.h"
#include "pages/watermark_page_internal.h"
#include "winuser.h"

namespace {

void Changed(WatermarkPage& page) {
  RedrawPreview(page);
  MarkChanged(page);
}

void ChooseNone(WatermarkPage& page) {
  page.record->watermarkMode = kNoWatermark;
  page.record->printAsGraphics = 0;
  Plugin().watermarkCleared = true;
  EnableKindControls(page.window, kNoWatermark);
  Changed(page);
}

// Choosing an image or a text prints every text as graphics; the person is told when that starts.
void ChooseWatermark(WatermarkPage& page, BYTE mode) {
  page.record->watermarkMode = mode;
  if (page.record->printAsGraphics == 0) {
    ShowInformation(page.window, MessageText::watermarkInformation1);
    page.record->printAsGraphics = 1;
  }
  EnableKindControls(page.window, mode);
  WatermarkState().reloadImage = true;
  Changed(page);
}

void SetSize(WatermarkPage& page, int size) {
  page.record->watermarkSize = static_cast<BYTE>(size);
  SetSliderPosition(page.window, IDC_WATERMARK_SIZE, size);
  SetDlgItemInt(page.window, IDC_WATERMARK_SIZE_VALUE, static_cast<UINT>(size), FALSE);
}

void OnTextChosen(WatermarkPage& page, bool fromList) {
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
  if (position == kWatermarkTiled && page.record->watermarkSize < kWatermarkTiledMinimumSize)
    SetSize(page, kWatermarkTiledMinimumSize);
  Changed(page);
}

// The font size corrected in the edit and its arrows, and stored.
void StoreFontSize(WatermarkPage& page, int size) {
  {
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
  const auto typed = static_cast<int>(GetDlgItemInt(page.window, IDC_WATERMARK_FONTSIZE, &number, FALSE));
  if (leaving) {
    StoreFontSize(page, std::clamp(number ? typed : 0, kFontSizeMin, kFontSizeMax));
  } else if (number && typed > kFontSizeMax) {
    StoreFontSize(page, kFontSizeMax);
  } else if (number) {
    page.record->watermarkFontSize = static_cast<BYTE>(typed);
    Changed(page);
  }
}

}  // namespace

void OnWatermarkCommand(WatermarkPage& page, int id, int code) {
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
      if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) OnTextChosen(page, code == CBN_SELCHANGE);
      return;
    case IDC_WATERMARK_FONT:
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

void OnSliderMoved(WatermarkPage& page) {
  const HWND window = page.window;
  PrivateSettings& record = *page.record;
  record.watermarkAngle = static_cast<DWORD>(SliderPosition(window, IDC_WATERMARK_ANGLE));
  const int size = SliderPosition(window, IDC_WATERMARK_SIZE);
  if (record.watermarkPosition == kWatermarkTiled && size < kWatermarkTiledMinimumSize)
    SetSize(page, kWatermarkTiledMinimumSize);
  else
    record.watermarkSize = static_cast<BYTE>(size);
  record.watermarkBrightness = static_cast<BYTE>(SliderPosition(window, IDC_WATERMARK_BRIGHTNESS));
  SetDlgItemInt(window, IDC_WATERMARK_ANGLE_VALUE, record.watermarkAngle, FALSE);
  SetDlgItemInt(window, IDC_WATERMARK_SIZE_VALUE, record.watermarkSize, FALSE);
  SetDlgItemInt(window, IDC_WATERMARK_BRIGHTNESS_VALUE, record.watermarkBrightness, FALSE);
  Changed(page);
}
