/*
 * Builds the pixel canvases the graphics tests draw on and then read back. The Canvas constructor
 * fills a DibInfo header and gives it a palette at 1 bit (black, white) or 8 bits (a 256-step grey
 * ramp). It passes a negative height so the DIB section is top-down, creates a memory DC, selects
 * the section into it and fills it with one colour. The destructor restores the DC's earlier
 * bitmap before deleting the section and the DC. ink, count and picture scan every pixel through
 * GetPixel, so they see what the DC reports rather than raw bits.
 */
#include "gdi_fixture.h"

#include <algorithm>

namespace vwin::gdi::testing {

// The palette must hold at most 256 entries, the size of colors. biClrUsed is the palette's
// length, so it is 0 at 24 and 32 bits.
DibInfo::DibInfo(int width, int height, int bits, std::vector<RGBQUAD> palette) {
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bits);
  header.biCompression = BI_RGB;
  header.biClrUsed = static_cast<DWORD>(palette.size());
  std::copy(palette.begin(), palette.end(), colors);
}

Canvas::Canvas(int width, int height, int bits, COLORREF color) : width_(width), height_(height) {
  std::vector<RGBQUAD> palette;
  if (bits == 1) palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  if (bits == 8) {
    for (int i = 0; i < 256; ++i) palette.push_back(RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0});
  }
  // The negative height makes row 0 the top row in memory, so at(x, y) and the bits pointer agree
  // on what y means.
  DibInfo info(width, -height, bits, palette);
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateDIBSection(dc_, info.get(), DIB_RGB_COLORS, &bits_, nullptr, 0);
  // The DC's original bitmap is kept so the destructor can select it back, because a bitmap still
  // selected into a DC cannot be deleted.
  previous_ = SelectObject(dc_, bitmap_);
  fill(color);
}

Canvas::~Canvas() {
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

void Canvas::fill(COLORREF color) const {
  const HBRUSH brush = CreateSolidBrush(color);
  const RECT all{0, 0, width_, height_};
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

RECT Canvas::ink(COLORREF background) const {
  // The rectangle starts inverted (left = width, right = 0), so the first ink pixel sets all four
  // edges. A single ink pixel at (2, 1) yields {2, 1, 3, 2}, since right and bottom are exclusive.
  RECT r{width_, height_, 0, 0};
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (at(x, y) == background) continue;
      r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
      r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
    }
  }
  // right stays 0 only when no pixel differs from the background, and then an all-zero rectangle
  // is returned.
  if (r.right == 0) return RECT{0, 0, 0, 0};
  return r;
}

int Canvas::count(COLORREF color) const {
  int n = 0;
  for (int y = 0; y < height_; ++y) {
    // The comparison is a bool, so each matching pixel adds exactly 1.
    for (int x = 0; x < width_; ++x) n += at(x, y) == color;
  }
  return n;
}

// Every row ends in '\n', so a 6 by 3 canvas gives 21 characters.
std::string Canvas::picture(COLORREF ink_color) const {
  std::string out;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) out += at(x, y) == ink_color ? '#' : '.';
    out += '\n';
  }
  return out;
}

}  // namespace vwin::gdi::testing
