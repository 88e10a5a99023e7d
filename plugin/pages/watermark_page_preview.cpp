// The Water Mark page's live preview in the client area of 1085: white without a watermark; the image's
// pixels (loaded again from the page's bitmap file when the reload flag is set) or the rendered text, with
// the brightness, at the chosen position and size.
#include "imaging/watermark_bitmap.h"
#include "imaging/watermark_preview.h"
#include "imaging/watermark_text.h"
#include "pages/watermark_page.h"
#include "pages/watermark_page_internal.h"
#include "winuser.h"
#include "winuser_gdi.h"

namespace {

// A bitmap handle deleted at the end of the scope.
class LoadedBitmap {
 public:
  explicit LoadedBitmap(const WCHAR* file)
      : bitmap_(static_cast<HBITMAP>(LoadImageW(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))) {}
  ~LoadedBitmap() {
    if (bitmap_) DeleteObject(bitmap_);
  }
  LoadedBitmap(const LoadedBitmap&) = delete;
  LoadedBitmap& operator=(const LoadedBitmap&) = delete;
  bool loaded() const { return bitmap_ != nullptr; }

 private:
  HBITMAP bitmap_;
};

// Loads the chosen bitmap again through the page's file. A failure is reported (once per process) and
// leaves the pixels kept so far.
void ReloadImage(WatermarkPage& page) {
  const std::u16string source(StoredText(page.record->watermarkBitmap));
  if (!LoadedBitmap(source.c_str()).loaded()) return ReportBitmapFailure(page.window, MessageText::watermarkError1);
  const std::u16string target = PageBitmapFile(page);
  const int converted = ConvertWatermarkBitmap(source.c_str(), target.c_str());
  if (converted == kWatermarkBitmapTargetFailed) return ReportBitmapFailure(page.window, MessageText::watermarkError2);
  if (converted != kWatermarkBitmapConverted) return ReportBitmapFailure(page.window, MessageText::watermarkError1);
  LoadedPreview loaded = LoadPreviewPixels(target.c_str());
  if (loaded.result == PreviewLoad::kTooBig) return ReportBitmapFailure(page.window, MessageText::watermarkError4);
  if (loaded.result != PreviewLoad::kLoaded) return ReportBitmapFailure(page.window, MessageText::watermarkError1);
  WatermarkState().imagePixels = std::move(loaded.pixels);
  WatermarkState().reloadImage = false;
}

// The text as the controls show it (the text box and the font list), in the record's size, style and angle.
std::unique_ptr<DibCanvas> RenderShownText(const WatermarkPage& page) {
  const std::u16string text = DialogItemText(page.window, IDC_WATERMARK_TEXT);
  const std::u16string face = SelectedEntry(page.window, IDC_WATERMARK_FONT);
  const PrivateSettings& record = *page.record;
  return RenderWatermarkText(
      {text, face, record.watermarkFontSize, record.watermarkFontStyle, static_cast<int>(record.watermarkAngle)});
}

void Draw(HDC dc, const RECT& area, const PrivateSettings& record, const DibCanvas* picture, int stretchMode) {
  DrawWatermarkPreview(
      dc, area, {picture, stretchMode, record.watermarkPosition, record.watermarkSize, record.watermarkBrightness});
}

}  // namespace

void RedrawPreview(WatermarkPage& page) {
  const HWND area = GetDlgItem(page.window, IDC_WATERMARK_PREVIEW);
  const PrivateSettings& record = *page.record;
  const bool image = record.watermarkMode == kImageWatermark && record.watermarkBitmap[0] != 0;
  if (image && WatermarkState().reloadImage) {
    ReloadImage(page);
    if (WatermarkState().reloadImage) return;
  }
  std::unique_ptr<DibCanvas> text;
  if (record.watermarkMode == kTextWatermark) text = RenderShownText(page);
  RECT client{};
  GetClientRect(area, &client);
  const HDC dc = GetDC(area);
  if (image)
    Draw(dc, client, record, WatermarkState().imagePixels.get(), COLORONCOLOR);
  else if (text)
    Draw(dc, client, record, text.get(), BLACKONWHITE);
  else
    Draw(dc, client, record, nullptr, COLORONCOLOR);
  ReleaseDC(area, dc);
  InvalidateRect(area, nullptr, FALSE);
}
