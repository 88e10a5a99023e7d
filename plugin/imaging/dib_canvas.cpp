/*
 * Builds a memory device context with a 24-bit DIB section selected into it, whose pixel rows are
 * reachable directly, and at destruction puts back the context's earlier object and frees the
 * bitmap and the context in that order.
 */
#include "dib_canvas.h"

#include <climits>

namespace {

// Keeps the row size (three bytes a pixel, padded) inside an int.
constexpr int kMaxWidth = (INT_MAX - 3) / 3;

}  // namespace

BITMAPINFOHEADER DibCanvas::Header() const {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width_;
  // A positive height makes the rows bottom-up, the order Bits() documents.
  header.biHeight = height_;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  return header;
}

std::unique_ptr<DibCanvas> DibCanvas::Create(int width, int height) {
  // Above kMaxWidth, width * 3 + 3 in Stride would overflow an int.
  if (width <= 0 || height <= 0 || width > kMaxWidth) return nullptr;
  std::unique_ptr<DibCanvas> canvas(new DibCanvas(width, height));
  canvas->dc_ = CreateCompatibleDC(nullptr);
  // Each early return deletes the part-built canvas, whose destructor frees only the objects
  // already made.
  if (!canvas->dc_) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = canvas->Header();
  void* bits = nullptr;
  canvas->bitmap_ = CreateDIBSection(canvas->dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!canvas->bitmap_ || !bits) return nullptr;
  canvas->bits_ = static_cast<BYTE*>(bits);
  // The earlier object is kept so the destructor can select it back, leaving the bitmap unselected
  // before it is deleted.
  canvas->previous_ = SelectObject(canvas->dc_, canvas->bitmap_);
  return canvas;
}

DibCanvas::~DibCanvas() {
  if (previous_) SelectObject(dc_, previous_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}
