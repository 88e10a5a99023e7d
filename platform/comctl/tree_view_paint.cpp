// The tree view's rows and their look: indentation by depth, a box with + or - before items that have
// children (TVS_HASBUTTONS), the item's image (its selected image when selected) and its label.
#include <algorithm>

#include "comctl/tree_view_state.h"
#include "user/user.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

SIZE image_size(const TreeViewState& state) {
  int cx = 0;
  int cy = 0;
  // A zero size when there is no image list or its size cannot be read, so rows then leave no room
  // for icons.
  return state.images && ImageList_GetIconSize(state.images, &cx, &cy) ? SIZE{cx, cy} : SIZE{};
}

void paint_button(HDC hdc, const RECT& area, bool expanded) {
  const int size = 9;
  // A 9×9 box centred in the button area.
  const int left = (area.left + area.right - size) / 2;
  const int top = (area.top + area.bottom - size) / 2;
  const COLORREF frame = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
  user::fill_sys(hdc, RECT{left, top, left + size, top + size}, COLOR_WINDOW);
  user::hline(hdc, left, left + size, top, frame);
  user::hline(hdc, left, left + size, top + size - 1, frame);
  user::vline(hdc, left, top, top + size, frame);
  user::vline(hdc, left + size - 1, top, top + size, frame);
  user::hline(hdc, left + 2, left + size - 2, top + size / 2, sign);
  // The horizontal bar is always drawn. The vertical bar is added only when collapsed, giving +
  // for collapsed and - for expanded.
  if (!expanded) user::vline(hdc, left + size / 2, top + 2, top + size - 2, sign);
}

void paint_row(HDC hdc, HWND hwnd, const TreeViewState& state, HTREEITEM item, int row) {
  const TreeRow geometry = tree_row(hwnd, state, item, row);
  const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  // Without TVS_LINESATROOT a top-level button area lies left of x = 0, from -indent to 0 in
  // tree_row, so no button is drawn there.
  if ((style & TVS_HASBUTTONS) && has_children(*item) && (depth_of(*item) > 0 || (style & TVS_LINESATROOT)))
    paint_button(hdc, geometry.button, item->state & TVIS_EXPANDED);
  const bool selected = item == state.selected;
  if (state.images) {
    const int image = selected ? item->selected_image : item->image;
    ImageList_Draw(state.images, image, hdc, geometry.icon.left, geometry.icon.top, ILD_TRANSPARENT);
  }
  // A focused selection uses the highlight colour. An unfocused one is filled only with
  // TVS_SHOWSELALWAYS, using the button face colour and normal text.
  const bool highlight = selected && (state.focused || (style & TVS_SHOWSELALWAYS));
  if (highlight) user::fill_sys(hdc, geometry.label, state.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  SetTextColor(hdc, GetSysColor(highlight && state.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text = geometry.label;
  DrawTextW(hdc, item->text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (selected && state.focused) DrawFocusRect(hdc, &geometry.label);
}

}  // namespace

int tree_row_height(const TreeViewState& state) {
  // The taller of the font plus 3 and the image plus 1. A 13-pixel font with 16-pixel images gives
  // max(16, 17) = 17.
  return std::max<int>(user::font_height(user::font_or_system(state.font)) + 3, image_size(state).cy + 1);
}

TreeRow tree_row(HWND hwnd, const TreeViewState& state, HTREEITEM item, int row) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const int height = tree_row_height(state);
  const bool at_root = GetWindowLongW(hwnd, GWL_STYLE) & (TVS_LINESATROOT);
  // Example: with indent 19 and TVS_LINESATROOT, a depth-1 item starts at 38, its button spans
  // 19..38 and its icon starts at 38.
  const int left = (depth_of(*item) + (at_root ? 1 : 0)) * state.indent;
  TreeRow geometry;
  // row counts from the first shown row, so these rectangles are in client coordinates.
  geometry.bounds = RECT{0, row * height, client.right, (row + 1) * height};
  geometry.button = RECT{left - state.indent, row * height, left, (row + 1) * height};
  const SIZE image = image_size(state);
  geometry.icon = RECT{left, row * height, left + image.cx, row * height + image.cy};
  // The label width needs the text measured in the control's font, so each call takes a window DC
  // and gives it back.
  HDC hdc = GetDC(hwnd);
  const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(state.font));
  const int text_width = user::text_size(hdc, item->text).cx;
  SelectObject(hdc, previous);
  ReleaseDC(hwnd, hdc);
  const int label_left = geometry.icon.right + (image.cx ? 2 : 0);
  // The label is the text width plus 4, and paint_row centres the text in it.
  geometry.label = RECT{label_left, row * height, label_left + text_width + 4, (row + 1) * height};
  return geometry;
}

void paint_tree_view(HWND hwnd, const TreeViewState& state) {
  user::paint_control(hwnd, [&](HDC hdc, RECT client) {
    // This fills the whole client area, because WM_ERASEBKGND skips the erase.
    user::fill_sys(hdc, client, IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE);
    const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(state.font));
    SetBkMode(hdc, TRANSPARENT);
    const std::vector<HTREEITEM> rows = visible_items(state);
    for (int row = 0; state.top + row < static_cast<int>(rows.size()); ++row) {
      // Stops at the first row that would start at or below the bottom edge, so a partly visible
      // last row is still painted.
      if (row * tree_row_height(state) >= client.bottom) break;
      paint_row(hdc, hwnd, state, rows[static_cast<std::size_t>(state.top + row)], row);
    }
    SelectObject(hdc, previous);
  });
}

}  // namespace vwin::comctl
