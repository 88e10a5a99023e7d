// The system icons (IDI_*), drawn in the classic colours at 32 x 32: the red error disc with a white
// cross, the yellow warning triangle, the information and question discs, the application window.
#include <cmath>
#include <string_view>

#include "user/icons.h"

namespace vwin::user {
namespace {

// Colours are packed with alpha in the top byte. kClear has alpha zero, so every pixel no shape
// touches stays transparent.
constexpr int kSize = 32;
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kDarkRed = 0xFF800000;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGrey = 0xFF808080;
constexpr std::uint32_t kNavy = 0xFF000080;

using Glyph = std::string_view[7];
constexpr Glyph kQuestion = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
constexpr Glyph kExclamation = {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."};
constexpr Glyph kInfo = {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."};

struct Canvas {
  // The canvas starts fully clear. set ignores coordinates outside 32 x 32, so shapes may overhang
  // the edge safely.
  RgbaImage image{kSize, kSize, std::vector<std::uint32_t>(kSize* kSize, kClear)};
  void set(int x, int y, std::uint32_t color) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) image.pixels[static_cast<std::size_t>(y * kSize + x)] = color;
  }
};

void disc(Canvas& canvas, std::uint32_t fill, std::uint32_t border) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // 15.5 is the point between pixels 15 and 16, which keeps the disc symmetric on an even
      // grid. Pixels within 13.5 get the fill, a one-pixel ring out to 14.5 gets the border, and
      // the corners stay clear.
      const double distance = std::hypot(x - 15.5, y - 15.5);
      if (distance <= 13.5)
        canvas.set(x, y, fill);
      else if (distance <= 14.5)
        canvas.set(x, y, border);
    }
  }
}

// A 5 x 7 glyph scaled three times, centred.
void glyph(Canvas& canvas, const Glyph& rows, std::uint32_t color, int top) {
  // Each lit cell becomes a 3 x 3 block, so the five columns cover x = 9 to 23. With top 5, the
  // last row covers y = 23 to 25.
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 5; ++column)
      if (rows[row][static_cast<std::size_t>(column)] == '#')
        for (int dy = 0; dy < 3; ++dy)
          for (int dx = 0; dx < 3; ++dx) canvas.set(9 + column * 3 + dx, top + row * 3 + dy, color);
}

void cross(Canvas& canvas) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x - 15.5, dy = y - 15.5;
      // Only pixels with |dx| and |dy| at most 6.5 count, which is x and y from 9 to 22. Within
      // that box, pixels within 1.6 of either diagonal turn white.
      if (std::abs(dx) > 6.5 || std::abs(dy) > 6.5) continue;
      if (std::abs(dx - dy) <= 1.6 || std::abs(dx + dy) <= 1.6) canvas.set(x, y, kWhite);
    }
  }
}

void triangle(Canvas& canvas) {
  for (int y = 2; y < 30; ++y) {
    // The half-width grows by 0.55 per row from 0.5. Row 2 keeps only x = 15 and 16, and row 29
    // has a half-width of 15.35 and spans x = 1 to 30.
    const double half = (y - 2) * 0.55 + 0.5;
    for (int x = 0; x < kSize; ++x) {
      const double distance = std::abs(x - 15.5);
      if (distance > half) continue;
      // Pixels within 1.2 of the slanted sides, and the whole bottom row, form the black outline.
      const bool edge = distance > half - 1.2 || y == 29;
      canvas.set(x, y, edge ? kBlack : kYellow);
    }
  }
}

void application_window(Canvas& canvas) {
  for (int y = 4; y < 28; ++y) {
    for (int x = 2; x < 30; ++x) {
      // A one-pixel black frame from (2, 4) to (29, 27), a navy title band in rows 5 to 8, and
      // white below it.
      const bool frame = x == 2 || x == 29 || y == 4 || y == 27;
      canvas.set(x, y, frame ? kBlack : (y < 9 ? kNavy : kWhite));
    }
  }
}

}  // namespace

RgbaImage system_icon_image(ULONG_PTR id) {
  Canvas canvas;
  switch (id) {
    case 32512:  // IDI_APPLICATION
    case 32517:  // IDI_WINLOGO
    case 32518:  // IDI_SHIELD
      application_window(canvas);
      break;
    case 32513:  // IDI_ERROR
      disc(canvas, kRed, kDarkRed);
      cross(canvas);
      break;
    case 32514:  // IDI_QUESTION
      disc(canvas, kWhite, kGrey);
      glyph(canvas, kQuestion, kBlue, 5);
      break;
    case 32515:  // IDI_WARNING
      triangle(canvas);
      glyph(canvas, kExclamation, kBlack, 8);
      break;
    case 32516:  // IDI_INFORMATION
      disc(canvas, kWhite, kGrey);
      glyph(canvas, kInfo, kBlue, 5);
      break;
    default:
      // Unknown ids give a default-constructed RgbaImage rather than a blank 32 x 32 picture.
      return RgbaImage{};
  }
  return canvas.image;
}

}  // namespace vwin::user
