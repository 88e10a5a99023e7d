// Apply on the Water Mark page: every field taken from the controls into the record, and for a text
// watermark the text rendered without brightness and written as the page's 300 x 300 bitmap file.
#include "commctrl.h"
#include "imaging/watermark_bitmap.h"
#include "imaging/watermark_text.h"
#include "pages/watermark_page.h"
#include "pages/watermark_page_internal.h"
#include "winuser.h"

namespace {

// Image is tested before text, so image wins if both buttons are checked; with neither checked the
// kind is no watermark.
BYTE CheckedKind(HWND page) {
  if (IsDlgButtonChecked(page, IDC_WATERMARK_RADIO_IMAGE) == BST_CHECKED) return kImageWatermark;
  if (IsDlgButtonChecked(page, IDC_WATERMARK_RADIO_TEXT) == BST_CHECKED) return kTextWatermark;
  return kNoWatermark;
}

// An index of -1 (nothing selected) leaves the field as it was. Any other index is truncated to a
// byte.
void StoreSelection(BYTE& field, HWND page, int list) {
  const int index = SelectedIndex(page, list);
  if (index >= 0) field = static_cast<BYTE>(index);
}

// Runs for every kind, including no watermark. Slider and spin positions are cut to a byte, except
// the angle, which is kept whole as a DWORD.
void StoreCommonFields(HWND page, PrivateSettings& record) {
  StoreSelection(record.watermarkPosition, page, IDC_WATERMARK_POSITION);
  StoreSelection(record.watermarkFontStyle, page, IDC_WATERMARK_STYLE);
  record.watermarkSize = static_cast<BYTE>(SliderPosition(page, IDC_WATERMARK_SIZE));
  record.watermarkBrightness = static_cast<BYTE>(SliderPosition(page, IDC_WATERMARK_BRIGHTNESS));
  record.watermarkAngle = static_cast<DWORD>(SliderPosition(page, IDC_WATERMARK_ANGLE));
  record.watermarkFontSize =
      static_cast<BYTE>(SendDlgItemMessageW(page, IDC_WATERMARK_FONTSIZE_SPIN, UDM_GETPOS32, 0, 0));
}

// Reads text, face, size, style and angle back from the record, so it must run after
// ApplyWatermarkPage has stored them. It fails when rendering yields nothing, when the page's file
// path is empty, or when the write fails.
bool WriteTextFile(const WatermarkPage& page) {
  const PrivateSettings& record = *page.record;
  const std::u16string text(StoredText(record.watermarkText));
  const std::u16string face(StoredText(record.watermarkFont));
  const auto rendered = RenderWatermarkText(
      {text, face, record.watermarkFontSize, record.watermarkFontStyle, static_cast<int>(record.watermarkAngle)});
  const std::u16string file = PageBitmapFile(page);
  return rendered && !file.empty() && WriteWatermarkBitmapFile(*rendered, file.c_str());
}

}  // namespace

// Returns true for no watermark and for an image. For a text watermark it returns whether the
// bitmap file was written.
bool ApplyWatermarkPage(WatermarkPage& page) {
  const HWND window = page.window;
  PrivateSettings& record = *page.record;
  record.watermarkMode = CheckedKind(window);
  // Choosing no watermark does not clear the print-as-graphics flag here, so an earlier setting
  // stays on.
  if (record.watermarkMode != kNoWatermark) record.printAsGraphics = 1;
  StoreCommonFields(window, record);
  if (record.watermarkMode == kImageWatermark)
    StoreText(record.watermarkBitmap, DialogItemText(window, IDC_WATERMARK_BITMAP_PATH));
  // No watermark and image stop here, so the record's font and text keep their earlier values.
  if (record.watermarkMode != kTextWatermark) return true;
  StoreText(record.watermarkFont, SelectedEntry(window, IDC_WATERMARK_FONT));
  StoreText(record.watermarkText, DialogItemText(window, IDC_WATERMARK_TEXT), false);
  return WriteTextFile(page);
}
