/*
 * Holds the page's process-wide state and fills the page's bitmap file. ReloadImagePixels converts
 * the record's bitmap into that file and loads it as the kept preview pixels, and WriteTextBitmap
 * renders the record's text into it. PageBitmapFile names the file from the sheet's printer, or
 * else from the plugin's printer name pattern.
 */
#include "pages/watermark_page_model.h"

#include "core/plugin_state.h"
#include "imaging/watermark_bitmap.h"
#include "imaging/watermark_file_name.h"
#include "imaging/watermark_placement.h"
#include "imaging/watermark_preview.h"
#include "imaging/watermark_text.h"
#include "pages/dialog_support.h"
#include "winuser.h"
#include "winuser_gdi.h"

namespace {

// A bitmap handle deleted at the end of the scope.
class LoadedBitmap {
 public:
  // LoadImageW reads the file as a bitmap. The handle is null when that fails, and it is deleted
  // along with the object.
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

}  // namespace

WatermarkProcessState& WatermarkState() {
  static WatermarkProcessState state;
  return state;
}

// A tiled size below kWatermarkTiledMinimumSize is raised to it; a larger size, or any other
// position, is returned unchanged.
int SizeForPosition(int position, int size) {
  return position == kWatermarkTiled && size < kWatermarkTiledMinimumSize ? kWatermarkTiledMinimumSize : size;
}

std::u16string PageBitmapFile(const DocSheetContext* sheet) {
  const OEMUIPSPARAM* param = sheet ? sheet->uiParam : nullptr;
  const WCHAR* printer = param && param->pPrinterName ? param->pPrinterName : Plugin().printerNamePattern.c_str();
  return WatermarkBitmapPath(printer);
}

// The steps run in order and the first failure returns its message. The pixels are replaced and
// the reload flag cleared only at the end, so a failure keeps a reload pending.
std::optional<MessageText> ReloadImagePixels(const PrivateSettings& record, const std::u16string& pageFile) {
  const std::u16string source(StoredText(record.watermarkBitmap));
  if (!LoadedBitmap(source.c_str()).loaded()) return MessageText::watermarkError1;
  const int converted = ConvertWatermarkBitmap(source.c_str(), pageFile.c_str());
  if (converted == kWatermarkBitmapTargetFailed) return MessageText::watermarkError2;
  if (converted != kWatermarkBitmapConverted) return MessageText::watermarkError1;
  LoadedPreview loaded = LoadPreviewPixels(pageFile.c_str());
  if (loaded.result == PreviewLoad::kTooBig) return MessageText::watermarkError4;
  if (loaded.result != PreviewLoad::kLoaded) return MessageText::watermarkError1;
  WatermarkState().imagePixels = std::move(loaded.pixels);
  WatermarkState().reloadImage = false;
  return std::nullopt;
}

bool WriteTextBitmap(const PrivateSettings& record, const std::u16string& pageFile) {
  const std::u16string text(StoredText(record.watermarkText));
  const std::u16string face(StoredText(record.watermarkFont));
  const auto rendered = RenderWatermarkText(
      {text, face, record.watermarkFontSize, record.watermarkFontStyle, static_cast<int>(record.watermarkAngle)});
  return rendered && !pageFile.empty() && WriteWatermarkBitmapFile(*rendered, pageFile.c_str());
}
