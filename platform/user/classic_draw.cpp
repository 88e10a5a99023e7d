/*
 * Plain GDI helpers for the classic look: rectangle fills from a colour or a system colour,
 * one-pixel lines built as one-pixel-wide fills, character-map pixel patterns and small triangle
 * arrows. The line and arrow helpers all go through fill_color, so an empty span such as x2 <= x1
 * draws nothing.
 */
#include "user/classic_draw.h"

namespace vwin::user {

void fill_color(HDC hdc, const RECT& rect, COLORREF color) {
  // Empty or inverted rectangles return before a brush is created, so no brush is made for them.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &rect, brush);
  // The brush is created per call and freed right after the fill.
  DeleteObject(brush);
}

void fill_sys(HDC hdc, const RECT& rect, int color_index) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // System colour brushes are shared by the system and are not deleted here.
  FillRect(hdc, &rect, GetSysColorBrush(color_index));
}

void hline(HDC hdc, int x1, int x2, int y, COLORREF color) {
  fill_color(hdc, RECT{x1, y, x2, y + 1}, color);
}

void vline(HDC hdc, int x, int y1, int y2, COLORREF color) {
  fill_color(hdc, RECT{x, y1, x + 1, y2}, color);
}

void paint_pattern(HDC hdc, int x, int y, const std::string_view* rows, int row_count, std::string_view keys,
                   const COLORREF* colors) {
  for (int row = 0; row < row_count; ++row) {
    const std::string_view line = rows[row];
    for (std::size_t column = 0; column < line.size(); ++column) {
      // A character's position in `keys` picks its colour, so `colors` needs at least keys.size()
      // entries.
      const auto key = keys.find(line[column]);
      if (key == std::string_view::npos) continue;
      SetPixel(hdc, x + static_cast<int>(column), y + row, colors[key]);
    }
  }
}

void paint_arrow(HDC hdc, const RECT& rect, ArrowDirection direction, COLORREF color) {
  const int center_x = (rect.left + rect.right) / 2;
  const int center_y = (rect.top + rect.bottom) / 2;
  // half runs 3, 2, 1, 0, giving lines of 7, 5, 3 and 1 pixels; for a 16-pixel rect, centre 8, a
  // down arrow fills x 5..11 at y 6 and x 8 alone at y 9.
  for (int step = 0; step < 4; ++step) {
    const int half = 3 - step;
    switch (direction) {
      case ArrowDirection::down:
        hline(hdc, center_x - half, center_x + half + 1, center_y - 2 + step, color);
        break;
      case ArrowDirection::up:
        hline(hdc, center_x - half, center_x + half + 1, center_y + 1 - step, color);
        break;
      case ArrowDirection::right:
        vline(hdc, center_x - 2 + step, center_y - half, center_y + half + 1, color);
        break;
      case ArrowDirection::left:
        vline(hdc, center_x + 1 - step, center_y - half, center_y + half + 1, color);
        break;
    }
  }
}

// A negative amount grows the rectangle.
RECT inset(const RECT& rect, int amount) {
  return RECT{rect.left + amount, rect.top + amount, rect.right - amount, rect.bottom - amount};
}

int rect_width(const RECT& rect) {
  return rect.right - rect.left;
}
int rect_height(const RECT& rect) {
  return rect.bottom - rect.top;
}

}  // namespace vwin::user
