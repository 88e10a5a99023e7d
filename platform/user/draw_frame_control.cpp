// DrawFrameControl in the classic look: push buttons, check boxes, radio buttons, scroll and combo box
// arrows, and the caption buttons.
#include "user/classic_draw.h"

namespace vwin::user {
namespace {

// Check mark, 7 x 7 pixels; only the '#' cells are painted.
constexpr std::string_view kCheckMark[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

// Rings of a radio button: o outer, i inner, w inside, d the dot.
constexpr std::string_view kRadio[] = {
    "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwddwwwio", "oiwwddddwwio",
    "oiwwddddwwio", "oiwwwddwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
};

// Close glyph, 8 columns by 7 rows, drawn from (cx - 4, cy - 4).
constexpr std::string_view kCloseGlyph[] = {"##....##", ".##..##.", "..####..", "...##...",
                                            "..####..", ".##..##.", "##....##"};

// Pushed means a flat sunken edge, otherwise a soft raised edge; both fill the middle. rect is a
// copy, so BF_ADJUST changes only the local value.
void push_face(HDC hdc, RECT rect, UINT state) {
  if (state & DFCS_PUSHED) {
    DrawEdge(hdc, &rect, BDR_SUNKENOUTER | BDR_SUNKENINNER, BF_RECT | BF_FLAT | BF_ADJUST | BF_MIDDLE);
    return;
  }
  DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
}

void check_box(HDC hdc, const RECT& bounds, UINT state) {
  const int size = 13;
  // The 13-pixel box is centred in bounds; a 20-pixel-wide bounds gives x = left + 3.
  const int x = bounds.left + (rect_width(bounds) - size) / 2;
  const int y = bounds.top + (rect_height(bounds) - size) / 2;
  RECT box{x, y, x + size, y + size};
  // BF_ADJUST shrinks the box by its two rings to 9 x 9. The 7-pixel mark at box.left + 1 then
  // leaves one pixel on each side.
  DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // A pushed or inactive box gets the face colour inside instead of the window colour.
  const bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
  fill_sys(hdc, box, grey ? COLOR_3DFACE : COLOR_WINDOW);
  if (!(state & DFCS_CHECKED)) return;
  // The mark turns grey when the box is inactive or three-state.
  const COLORREF mark = GetSysColor((state & (DFCS_INACTIVE | DFCS_BUTTON3STATE)) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  paint_pattern(hdc, box.left + 1, box.top + 1, kCheckMark, 7, "#", &mark);
}

void radio_button(HDC hdc, const RECT& bounds, UINT state) {
  const int size = 12;
  const int x = bounds.left + (rect_width(bounds) - size) / 2;
  const int y = bounds.top + (rect_height(bounds) - size) / 2;
  const bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
  const COLORREF inside = GetSysColor(grey ? COLOR_3DFACE : COLOR_WINDOW);
  const COLORREF dot = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  // The entries match the keys in "wd": 'w' is the inside colour and 'd' is the dot. An unchecked
  // button paints the dot in the inside colour, so it is hidden.
  const COLORREF fill[] = {inside, (state & DFCS_CHECKED) ? dot : inside};
  paint_pattern(hdc, x, y, kRadio, size, "wd", fill);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const char key = kRadio[row][static_cast<std::size_t>(column)];
      if (key != 'o' && key != 'i') continue;
      // A pixel counts as upper-left when column + row is below 11. Example: row 0, column 4 gives
      // 4, so an outer pixel there is shadow; row 11, column 4 gives 15, so it is highlight.
      const bool upper_left = column + row < size - 1;
      const int color = key == 'o' ? (upper_left ? COLOR_3DSHADOW : COLOR_3DHILIGHT)
                                   : (upper_left ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      SetPixel(hdc, x + column, y + row, GetSysColor(color));
    }
  }
}

void arrow_button(HDC hdc, const RECT& rect, UINT state, ArrowDirection direction) {
  push_face(hdc, rect, state);
  RECT glyph = rect;
  // A pushed button shifts its glyph one pixel down and right.
  if (state & DFCS_PUSHED) OffsetRect(&glyph, 1, 1);
  // An inactive arrow is drawn in highlight one pixel down-right, with the shadow-coloured arrow
  // on top, giving an embossed look.
  if (state & DFCS_INACTIVE) {
    RECT shadow = glyph;
    OffsetRect(&shadow, 1, 1);
    paint_arrow(hdc, shadow, direction, GetSysColor(COLOR_3DHILIGHT));
    paint_arrow(hdc, glyph, direction, GetSysColor(COLOR_3DSHADOW));
    return;
  }
  paint_arrow(hdc, glyph, direction, GetSysColor(COLOR_BTNTEXT));
}

ArrowDirection scroll_direction(UINT state) {
  // Only the low four bits are compared, and any value other than up, left or right draws a down
  // arrow.
  switch (state & 0xF) {
    case DFCS_SCROLLUP:
      return ArrowDirection::up;
    case DFCS_SCROLLLEFT:
      return ArrowDirection::left;
    case DFCS_SCROLLRIGHT:
      return ArrowDirection::right;
    default:
      return ArrowDirection::down;
  }
}

void caption_glyph(HDC hdc, const RECT& rect, UINT state) {
  const COLORREF color = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  const int offset = (state & DFCS_PUSHED) ? 1 : 0;
  const int cx = (rect.left + rect.right) / 2 + offset;
  const int cy = (rect.top + rect.bottom) / 2 + offset;
  // Close, minimize and maximize have their own glyphs; any other value draws the restore glyph.
  switch (state & 0xF) {
    case DFCS_CAPTIONCLOSE:
      paint_pattern(hdc, cx - 4, cy - 4, kCloseGlyph, 7, "#", &color);
      break;
    case DFCS_CAPTIONMIN:
      fill_color(hdc, RECT{cx - 4, cy + 2, cx + 2, cy + 4}, color);
      break;
    case DFCS_CAPTIONMAX: {
      RECT box{cx - 5, cy - 5, cx + 4, cy + 4};
      FrameRect(hdc, &box, GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      // A second line under the top edge makes a two-pixel title bar.
      hline(hdc, box.left, box.right, box.top + 1, color);
      break;
    }
    default: {
      RECT back{cx - 3, cy - 5, cx + 4, cy + 1};
      RECT front{cx - 5, cy - 2, cx + 2, cy + 4};
      HBRUSH brush = GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
      FrameRect(hdc, &back, brush);
      hline(hdc, back.left, back.right, back.top + 1, color);
      // The front box is filled with the face colour before it is framed, so it covers the back
      // box's lines where the two overlap.
      fill_sys(hdc, inset(front, 1), COLOR_3DFACE);
      FrameRect(hdc, &front, brush);
      hline(hdc, front.left, front.right, front.top + 1, color);
      break;
    }
  }
}

}  // namespace
}  // namespace vwin::user

using namespace vwin::user;

// lprc is only read; push faces are drawn on a copy, so BF_ADJUST never reaches the caller. An
// unknown uType returns FALSE.
extern "C" BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
  if (!hdc || !lprc) return FALSE;
  const RECT rect = *lprc;
  switch (uType) {
    case DFC_BUTTON:
      // DFCS_BUTTONPUSH is tested before the radio flags. A button state with neither is drawn as
      // a check box.
      if (uState & DFCS_BUTTONPUSH) {
        push_face(hdc, rect, uState);
      } else if (uState & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) {
        radio_button(hdc, rect, uState);
      } else {
        check_box(hdc, rect, uState);
      }
      return TRUE;
    case DFC_SCROLL:
      arrow_button(hdc, rect, uState, scroll_direction(uState));
      return TRUE;
    case DFC_CAPTION:
      push_face(hdc, rect, uState);
      caption_glyph(hdc, rect, uState);
      return TRUE;
    default:
      return FALSE;
  }
}
