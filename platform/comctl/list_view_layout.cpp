// The list view's geometry. Report view: a header row, then one row per item with the columns side by
// side (the check box and the small image at the left of the first column). List view: items top to
// bottom in columns as wide as the widest label. Icon views are laid out as the list view.
#include <algorithm>

#include "comctl/list_view_state.h"
#include "user/user.h"

namespace vwin::comctl {
namespace {

// Works out where items, check boxes, images, labels and subitems sit, and which item a point
// hits. The inputs are the window style, the font, the small image list, the column widths and
// state.top. Nothing is stored: each call measures again, and in list view cell measures every
// label through list_column_width. cell gives an item's base rectangle; check_rect, item_rect and
// subitem_rect divide and extend it, and hit_test and painting use those. ensure_visible moves
// state.top only in report view. kCheckSize is also the smallest row height.
constexpr int kCheckSize = 16;
// Added on each side of a label's text width.
constexpr int kLabelPadding = 4;

int first_column_width(const ListViewState& state) {
  // Without columns the first column is 100 pixels wide.
  return state.columns.empty() ? 100 : state.columns[0].width;
}

int rows_per_column(HWND hwnd, const ListViewState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // At least one row, even when the client area is shorter than a row: 100 high with 20-pixel rows
  // gives 5.
  return std::max(1, static_cast<int>(client.bottom) / row_height(hwnd, state));
}

int image_width(const ListViewState& state) {
  int cx = 0;
  int cy = 0;
  // Zero when there is no small image list or its size can't be read.
  return state.small_images && ImageList_GetIconSize(state.small_images, &cx, &cy) ? cx : 0;
}

int list_column_width(HWND hwnd, const ListViewState& state) {
  HDC hdc = GetDC(hwnd);
  const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(state.font));
  // Labels count as at least 40 pixels wide.
  int widest = 40;
  for (const ListItem& item : state.items)
    widest = std::max(widest, static_cast<int>(user::text_size(hdc, item.texts[0]).cx));
  SelectObject(hdc, previous);
  ReleaseDC(hwnd, hdc);
  const int check = (state.extended & LVS_EX_CHECKBOXES) ? kCheckSize : 0;
  // Check boxes, 16-pixel images and a widest label of 60 give 16 + 16 + 60 + 8 = 100.
  return check + image_width(state) + widest + 2 * kLabelPadding;
}

// The whole cell of an item in its view (the first column of a report row).
RECT cell(HWND hwnd, const ListViewState& state, int index) {
  const int height = row_height(hwnd, state);
  if (view_of(hwnd) == LVS_REPORT) {
    // Rows sit under the header, counted from top; items above top get a negative y.
    const int top = header_height(hwnd, state) + (index - state.top) * height;
    return RECT{0, top, first_column_width(state), top + height};
  }
  const int rows = rows_per_column(hwnd, state);
  const int width = list_column_width(hwnd, state);
  // Items run down a column, then into the next: 5 rows, top 0, index 7 gives column 1, row 2.
  const int column = (index - state.top) / rows;
  const int row = (index - state.top) % rows;
  return RECT{column * width, row * height, (column + 1) * width, (row + 1) * height};
}

}  // namespace

DWORD view_of(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & LVS_TYPEMASK;
}

int row_height(HWND, const ListViewState& state) {
  int cx = 0;
  int cy = 0;
  // An image needs its height plus one; a 13-pixel font gives max(16, 0, 16) = 16, and 16-pixel
  // images give 17.
  const int image = state.small_images && ImageList_GetIconSize(state.small_images, &cx, &cy) ? cy + 1 : 0;
  return std::max({user::font_height(user::font_or_system(state.font)) + 3, image, kCheckSize});
}

int header_height(HWND hwnd, const ListViewState& state) {
  if (view_of(hwnd) != LVS_REPORT || (GetWindowLongW(hwnd, GWL_STYLE) & LVS_NOCOLUMNHEADER)) return 0;
  return user::font_height(user::font_or_system(state.font)) + 7;
}

RECT check_rect(HWND hwnd, const ListViewState& state, int index) {
  const RECT whole = cell(hwnd, state, index);
  // Without check boxes this is an empty strip, so the icon starts at the cell's left edge.
  if (!(state.extended & LVS_EX_CHECKBOXES)) return RECT{whole.left, whole.top, whole.left, whole.bottom};
  return RECT{whole.left, whole.top, whole.left + kCheckSize, whole.bottom};
}

RECT item_rect(HWND hwnd, const ListViewState& state, int index, int code) {
  const RECT whole = cell(hwnd, state, index);
  const RECT check = check_rect(hwnd, state, index);
  const RECT icon{check.right, whole.top, check.right + image_width(state), whole.bottom};
  RECT label{icon.right, whole.top, whole.right, whole.bottom};
  // The label shrinks to its text plus padding, but never past the cell's right edge; only
  // full-row select in report view keeps the whole cell.
  if (view_of(hwnd) != LVS_REPORT || !(state.extended & LVS_EX_FULLROWSELECT)) {
    HDC hdc = GetDC(hwnd);
    const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(state.font));
    label.right =
        std::min(label.right, icon.right + user::text_size(hdc, state.items[index].texts[0]).cx + 2 * kLabelPadding);
    SelectObject(hdc, previous);
    ReleaseDC(hwnd, hdc);
  }
  RECT bounds = whole;
  // In report view the bounds stretch across every column.
  if (view_of(hwnd) == LVS_REPORT)
    for (std::size_t c = 1; c < state.columns.size(); ++c) bounds.right += state.columns[c].width;
  switch (code) {
    case LVIR_ICON:
      return icon;
    case LVIR_LABEL:
      return label;
    case LVIR_SELECTBOUNDS:
      // Selection bounds start at the icon, so they never cover the check box.
      return (state.extended & LVS_EX_FULLROWSELECT) ? RECT{icon.left, bounds.top, bounds.right, bounds.bottom}
                                                     : RECT{icon.left, label.top, label.right, label.bottom};
    // LVIR_BOUNDS and any other code give the whole bounds.
    default:
      return bounds;
  }
}

RECT subitem_rect(HWND hwnd, const ListViewState& state, int index, int column) {
  RECT rect = cell(hwnd, state, index);
  // Column 0 is the cell itself; with widths 100, 50 and 80, column 2 spans 150 to 230, and larger
  // numbers stop at the last column.
  for (int c = 1; c <= column && c < static_cast<int>(state.columns.size()); ++c) {
    rect.left = rect.right;
    rect.right += state.columns[c].width;
  }
  return rect;
}

int hit_test(HWND hwnd, const ListViewState& state, LVHITTESTINFO& info) {
  info.flags = LVHT_NOWHERE;
  info.iItem = -1;
  info.iSubItem = 0;
  // Items above top are never hit.
  for (int i = state.top; i < static_cast<int>(state.items.size()); ++i) {
    const RECT bounds = item_rect(hwnd, state, i, LVIR_BOUNDS);
    if (!PtInRect(&bounds, info.pt)) continue;
    const RECT check = check_rect(hwnd, state, i);
    const RECT icon = item_rect(hwnd, state, i, LVIR_ICON);
    const RECT select = item_rect(hwnd, state, i, LVIR_SELECTBOUNDS);
    // Check box first, then icon, then selection bounds; a point inside the bounds but in none of
    // these, such as beyond a short label, goes on to the next item.
    if (PtInRect(&check, info.pt))
      info.flags = LVHT_ONITEMSTATEICON;
    else if (PtInRect(&icon, info.pt))
      info.flags = LVHT_ONITEMICON;
    else if (PtInRect(&select, info.pt))
      info.flags = LVHT_ONITEMLABEL;
    else
      continue;
    info.iItem = i;
    // Leaves the last column holding the point, or 0.
    for (int c = 1; c < static_cast<int>(state.columns.size()); ++c) {
      const RECT sub = subitem_rect(hwnd, state, i, c);
      if (PtInRect(&sub, info.pt)) info.iSubItem = c;
    }
    return i;
  }
  return -1;
}

void ensure_visible(HWND hwnd, ListViewState& state, int index) {
  if (index < 0 || index >= static_cast<int>(state.items.size())) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  const int height = row_height(hwnd, state);
  const int visible = std::max(1, (static_cast<int>(client.bottom) - header_height(hwnd, state)) / height);
  // Other views return here without scrolling or repainting.
  if (view_of(hwnd) != LVS_REPORT) return;
  if (index < state.top) state.top = index;
  // Ten visible rows, top 0 and index 12 give top 3.
  if (index >= state.top + visible) state.top = index - visible + 1;
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace vwin::comctl
