// Scrolling the tree view: rows from `top` on are shown; a vertical scroll bar appears when the shown
// items do not fit, and the scroll bar, the wheel and a moved selection bring other rows into view.
#include <algorithm>

#include "comctl/tree_view_state.h"

namespace vwin::comctl {
namespace {

constexpr int kWheelRows = 3;

int rows_in_view(HWND hwnd, const TreeViewState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Only whole rows are counted, and there is at least 1, so paging always moves.
  return std::max(1, static_cast<int>(client.bottom) / tree_row_height(state));
}

int row_count(const TreeViewState& state) {
  return static_cast<int>(visible_items(state).size());
}

}  // namespace

void update_tree_scroll(HWND hwnd, TreeViewState& state) {
  const int count = row_count(state);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMin = 0;
  info.nMax = count > 0 ? count - 1 : 0;
  info.nPage = static_cast<UINT>(rows_in_view(hwnd, state));  // may change the client area: measured first
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  info.nPage = static_cast<UINT>(rows_in_view(hwnd, state));
  // top is clamped so the last page is full: 30 rows with a page of 10 allow a top of at most 20.
  state.top = std::clamp(state.top, 0, std::max(0, count - static_cast<int>(info.nPage)));
  info.fMask = SIF_PAGE | SIF_POS;
  info.nPos = state.top;
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void scroll_tree_to(HWND hwnd, TreeViewState& state, int top) {
  const int previous = state.top;
  state.top = top;
  // Any requested top, even one past the end, is clamped here, and the caller sees the clamped
  // value in state.top.
  update_tree_scroll(hwnd, state);
  // The control repaints only when the clamped top actually changed.
  if (state.top != previous) InvalidateRect(hwnd, nullptr, TRUE);
}

void ensure_tree_item_visible(HWND hwnd, TreeViewState& state, HTREEITEM item) {
  const std::vector<HTREEITEM> rows = visible_items(state);
  const auto found = std::find(rows.begin(), rows.end(), item);
  if (found == rows.end()) return;
  const int row = static_cast<int>(found - rows.begin());
  const int view = rows_in_view(hwnd, state);
  if (row < state.top)
    scroll_tree_to(hwnd, state, row);
  else if (row >= state.top + view)
    scroll_tree_to(hwnd, state, row - view + 1);
}

void on_tree_scroll(HWND hwnd, TreeViewState& state, WPARAM request) {
  const int view = rows_in_view(hwnd, state);
  int top = state.top;
  switch (LOWORD(request)) {
    case SB_LINEUP:
      --top;
      break;
    case SB_LINEDOWN:
      ++top;
      break;
    case SB_PAGEUP:
      top -= view;
      break;
    case SB_PAGEDOWN:
      top += view;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The thumb position carries only 16 bits in HIWORD.
      top = static_cast<short>(HIWORD(request));
      break;
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      // Asks for a top past the end, which the clamp turns into the last full page.
      top = row_count(state);
      break;
    default:
      return;
  }
  scroll_tree_to(hwnd, state, top);
}

void on_tree_wheel(HWND hwnd, TreeViewState& state, WPARAM wparam) {
  // A positive delta, scrolling away from the user, moves up. Deltas smaller than WHEEL_DELTA
  // truncate to no notches, and 240 gives 2 notches, or 6 rows.
  const int notches = static_cast<short>(HIWORD(wparam)) / WHEEL_DELTA;
  scroll_tree_to(hwnd, state, state.top - notches * kWheelRows);
}

}  // namespace vwin::comctl
