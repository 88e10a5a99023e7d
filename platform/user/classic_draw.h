// Drawing helpers of the classic look, over the device context functions: filled rectangles in system
// colours, one-pixel lines, and small pixel patterns (check marks, radio circles, arrows, caption glyphs).
#pragma once

#include <string_view>

#include "winuser.h"

namespace vwin::user {

void fill_sys(HDC hdc, const RECT& rect, int color_index);
void fill_color(HDC hdc, const RECT& rect, COLORREF color);
void hline(HDC hdc, int x1, int x2, int y, COLORREF color);  // [x1, x2)
void vline(HDC hdc, int x, int y1, int y2, COLORREF color);  // [y1, y2)

// A pattern of rows of characters; each character listed in `keys` is painted in the matching colour
// of `colors`, the others are left alone.
void paint_pattern(HDC hdc, int x, int y, const std::string_view* rows, int row_count, std::string_view keys,
                   const COLORREF* colors);

enum class ArrowDirection { up, down, left, right };
// A solid triangle arrow (7-5-3-1 pixels) centred in `rect`.
void paint_arrow(HDC hdc, const RECT& rect, ArrowDirection direction, COLORREF color);

RECT inset(const RECT& rect, int amount);
int rect_width(const RECT& rect);
int rect_height(const RECT& rect);

}  // namespace vwin::user
