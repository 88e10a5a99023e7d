// Rectangle arithmetic: SetRect, OffsetRect, InflateRect, PtInRect, IntersectRect and their kin.
#include <algorithm>

#include "winuser_gdi.h"

namespace {

// Inverted rectangles, where left > right or top > bottom, also count as empty.
bool empty(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

}  // namespace

extern "C" {

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) {
  return SetRect(rect, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT destination, const RECT* source) {
  if (!destination || !source) return FALSE;
  *destination = *source;
  return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) {
  // A null pointer counts as empty.
  return !rect || empty(*rect);
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx, rect->right += dx, rect->top += dy, rect->bottom += dy;
  return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  // Negative dx or dy shrinks the rectangle, and nothing stops the result from becoming inverted.
  rect->left -= dx, rect->right += dx, rect->top -= dy, rect->bottom += dy;
  return TRUE;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  if (!rect) return FALSE;
  // The left and top edges are inside and the right and bottom edges outside, so (right, top) is
  // not in the rectangle.
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b) return FALSE;
  // The overlap takes the larger lefts and tops and the smaller rights and bottoms. {0,0,10,10}
  // and {5,5,20,20} give {5,5,10,10}.
  const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
               std::min(a->bottom, b->bottom)};
  // If either input is empty or they do not overlap, the destination is cleared to zeros and the
  // call returns FALSE.
  if (empty(*a) || empty(*b) || empty(r)) {
    *destination = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *destination = r;
  return TRUE;
}

BOOL WINAPI UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b) return FALSE;
  // An empty rectangle adds nothing to the union, so with one empty input the result is a copy of
  // the other.
  if (empty(*a) && empty(*b)) {
    *destination = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (empty(*a)) return CopyRect(destination, b);
  if (empty(*b)) return CopyRect(destination, a);
  *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                      std::max(a->bottom, b->bottom)};
  return TRUE;
}

}  // extern "C"
