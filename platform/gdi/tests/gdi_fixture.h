// Fixture of the graphics tests: a fresh machine, and canvases (memory device contexts holding a DIB
// section) whose pixels the tests read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "temp_machine.h"
#include "winerror.h"
#include "wingdi.h"
#include "winuser_gdi.h"

namespace vwin::gdi::testing {

inline constexpr DWORD kSentinel = 0xDEADBEEF;
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory device context with a top-down DIB section of the given depth selected, filled with a colour.
class Canvas {
 public:
  Canvas(int width, int height, int bits = 24, COLORREF fill = kWhite);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  BYTE* bits() const { return static_cast<BYTE*>(bits_); }
  int width() const { return width_; }
  int height() const { return height_; }

  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  void fill(COLORREF color) const;
  // Smallest rectangle holding every pixel that is not `background`; empty when there is none.
  RECT ink(COLORREF background = kWhite) const;
  int count(COLORREF color) const;
  // The pixels as rows of characters: '#' for `ink`, '.' for anything else.
  std::string picture(COLORREF ink = kBlack) const;

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

// A BITMAPINFO with room for a full palette.
struct DibInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};
  DibInfo(int width, int height, int bits, std::vector<RGBQUAD> palette = {});
  BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

class GdiTest : public vwin::testing::MachineTest {};

}  // namespace vwin::gdi::testing
