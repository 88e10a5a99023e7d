// DrawEdge and DrawFocusRect in the classic look. Each edge is two one-pixel rings: the outer and the
// inner border, each with a top-left and a bottom-right colour; the bottom-right lines take the corners.
#include "user/classic_draw.h"

namespace vwin::user {
namespace {

struct RingColors {
  int top_left;
  int bottom_right;
};

// The colours of one ring; BF_SOFT swaps the top-left colours of the two raised rings.
RingColors outer_ring(UINT edge, bool soft) {
  if (edge & BDR_RAISEDOUTER) return {soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  if (edge & BDR_SUNKENOUTER) return {soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT};
  return {-1, -1};
}

RingColors inner_ring(UINT edge, bool soft) {
  if (edge & BDR_RAISEDINNER) return {soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW};
  if (edge & BDR_SUNKENINNER) return {soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
  return {-1, -1};
}

void paint_ring(HDC hdc, const RECT& rect, RingColors colors, UINT sides) {
  if (colors.top_left < 0) return;
  const COLORREF light = GetSysColor(colors.top_left);
  const COLORREF dark = GetSysColor(colors.bottom_right);
  if (sides & BF_TOP) hline(hdc, rect.left, rect.right - 1, rect.top, light);
  if (sides & BF_LEFT) vline(hdc, rect.left, rect.top, rect.bottom - 1, light);
  if (sides & BF_BOTTOM) hline(hdc, rect.left, rect.right, rect.bottom - 1, dark);
  if (sides & BF_RIGHT) vline(hdc, rect.right - 1, rect.top, rect.bottom, dark);
}

RECT shrink(const RECT& rect, UINT sides) {
  RECT result = rect;
  if (sides & BF_LEFT) ++result.left;
  if (sides & BF_TOP) ++result.top;
  if (sides & BF_RIGHT) --result.right;
  if (sides & BF_BOTTOM) --result.bottom;
  return result;
}

}  // namespace
}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
  if (!hdc || !qrc) return FALSE;
  const UINT sides = grfFlags & BF_RECT;
  RECT rect = *qrc;
  if (grfFlags & (BF_FLAT | BF_MONO)) {
    const int color = (grfFlags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_3DSHADOW;
    if (edge & BDR_OUTER) {
      paint_ring(hdc, rect, {color, color}, sides);
      rect = shrink(rect, sides);
    }
    if (edge & BDR_INNER) {
      const int inner = (grfFlags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE;
      paint_ring(hdc, rect, {inner, inner}, sides);
      rect = shrink(rect, sides);
    }
  } else {
    const bool soft = grfFlags & BF_SOFT;
    if (edge & BDR_OUTER) {
      paint_ring(hdc, rect, outer_ring(edge, soft), sides);
      rect = shrink(rect, sides);
    }
    if (edge & BDR_INNER) {
      paint_ring(hdc, rect, inner_ring(edge, soft), sides);
      rect = shrink(rect, sides);
    }
  }
  if (grfFlags & BF_MIDDLE) fill_sys(hdc, rect, (grfFlags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
  if (grfFlags & BF_ADJUST) *qrc = rect;
  return TRUE;
}

// A dotted rectangle drawn by inverting every other pixel, so drawing it twice takes it away.
BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (!hDC || !lprc) return FALSE;
  const RECT& r = *lprc;
  auto invert = [&](int x, int y) { PatBlt(hDC, x, y, 1, 1, DSTINVERT); };
  for (int x = r.left; x < r.right; x += 2) {
    invert(x, r.top);
    if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
  }
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    invert(r.left, y);
    if (r.right - 1 > r.left) invert(r.right - 1, y);
  }
  return TRUE;
}

}  // extern "C"
