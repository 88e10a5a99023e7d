/*
 * Loads a bitmap file into a DibCanvas for the watermark preview and draws a brightened copy of a
 * canvas into a preview rectangle. LoadPreviewPixels gives the caller a canvas it keeps, and
 * DrawWatermarkPreview reads it back through a WatermarkPreview. The drawing asks PlaceWatermark
 * for the cells, brightens a private copy and stretches that copy onto each cell. OwnedBitmap and
 * StretchModeScope undo their GDI changes on every return path.
 */
#include "watermark_preview.h"

#include <algorithm>
#include <cstring>

#include "watermark_placement.h"
#include "winuser_gdi.h"

namespace {

// A bitmap handle deleted at the end of the scope.
class OwnedBitmap {
 public:
  // Takes a handle that may be null; the destructor skips null. Copying is deleted so that the
  // handle is deleted once.
  explicit OwnedBitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
  ~OwnedBitmap() {
    if (bitmap_) DeleteObject(bitmap_);
  }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  HBITMAP Get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// A copy of the canvas with the brightness added.
std::unique_ptr<DibCanvas> BrightenedCopy(const DibCanvas& picture, int brightness) {
  // The copy has the picture's width and height, so the memcpy takes the picture's bytes into a
  // buffer of the same shape. A failed Create gives nullptr, which DrawWatermarkPreview turns into
  // FALSE.
  auto copy = DibCanvas::Create(picture.Width(), picture.Height());
  if (!copy) return nullptr;
  std::memcpy(copy->Bits(), picture.Bits(), picture.SizeBytes());
  AddBrightness(copy->Bits(), copy->SizeBytes(), brightness);
  return copy;
}

// Restores a DC's stretch mode at the end of the scope.
class StretchModeScope {
 public:
  // SetStretchBltMode returns the previous mode, or 0 when it fails, so a 0 means there is nothing
  // to put back.
  StretchModeScope(HDC dc, int mode) : dc_(dc), previous_(SetStretchBltMode(dc, mode)) {}
  ~StretchModeScope() {
    if (previous_) SetStretchBltMode(dc_, previous_);
  }
  StretchModeScope(const StretchModeScope&) = delete;
  StretchModeScope& operator=(const StretchModeScope&) = delete;

 private:
  HDC dc_;
  int previous_;
};

}  // namespace

void AddBrightness(BYTE* bytes, std::size_t count, int brightness) {
  // Negative amounts become 0 and return at once. With brightness 300 the amount is 255, so every
  // byte becomes 255. With amount 100, a byte of 200 gives min(300, 255) = 255 and a byte of 50
  // gives 150.
  const int amount = std::clamp(brightness, 0, 255);
  if (amount == 0) return;
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<BYTE>(std::min(bytes[i] + amount, 255));
}

LoadedPreview LoadPreviewPixels(const WCHAR* bitmapFile) {
  OwnedBitmap loaded(
      static_cast<HBITMAP>(LoadImageW(nullptr, bitmapFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  BITMAP shape{};
  if (!loaded.Get() || !GetObjectW(loaded.Get(), sizeof(shape), &shape)) return {};
  // A negative bmHeight marks a top-down bitmap, so its absolute value is the row count.
  const unsigned long long height = shape.bmHeight < 0 ? -static_cast<long long>(shape.bmHeight) : shape.bmHeight;
  // For example, rows of 3000 bytes (1000 pixels at 24 bits) times 4000 rows is 12,000,000 bytes,
  // which is past the limit, so the result is kTooBig with no pixels.
  if (static_cast<unsigned long long>(shape.bmWidthBytes) * height >= kPreviewPixelLimit)
    return LoadedPreview{PreviewLoad::kTooBig, nullptr};
  auto pixels = DibCanvas::Create(shape.bmWidth, static_cast<int>(height));
  if (!pixels) return {};
  BITMAPINFO info{};
  info.bmiHeader = pixels->Header();
  // GetDIBits converts the loaded bitmap into the canvas's own header format. A return other than
  // the full row count is treated like a failed load, which is kNotLoaded with nullptr.
  const int rows = GetDIBits(pixels->Dc(), loaded.Get(), 0, static_cast<UINT>(pixels->Height()), pixels->Bits(), &info,
                             DIB_RGB_COLORS);
  if (rows != pixels->Height()) return {};
  return LoadedPreview{PreviewLoad::kLoaded, std::move(pixels)};
}

BOOL DrawWatermarkPreview(HDC dc, const RECT& area, const WatermarkPreview& preview) {
  const SIZE areaSize{area.right - area.left, area.bottom - area.top};
  // An empty or inverted area draws nothing and counts as success.
  if (areaSize.cx <= 0 || areaSize.cy <= 0) return TRUE;
  if (!PatBlt(dc, area.left, area.top, areaSize.cx, areaSize.cy, WHITENESS)) return FALSE;
  if (!preview.picture) return TRUE;
  const SIZE pictureSize{preview.picture->Width(), preview.picture->Height()};
  const auto cells = PlaceWatermark(areaSize, pictureSize, preview.position, preview.size);
  // No cells means the area stays plain white.
  if (cells.empty()) return TRUE;
  const auto copy = BrightenedCopy(*preview.picture, preview.brightness);
  if (!copy) return FALSE;
  StretchModeScope mode(dc, preview.stretchMode);
  for (const WatermarkCell& cell : cells) {
    // Cells are relative to the area, so the area's top-left corner is added to each target. The
    // first failing stretch returns FALSE, and the scope still restores the stretch mode.
    if (!StretchBlt(dc, area.left + cell.target.x, area.top + cell.target.y, cell.target.width, cell.target.height,
                    copy->Dc(), cell.source.x, cell.source.y, cell.source.width, cell.source.height, SRCCOPY))
      return FALSE;
  }
  return TRUE;
}
