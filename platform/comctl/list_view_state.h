// The list view's private state and the parts of it that work on it: items and columns
// (list_view_items.cpp), geometry (list_view_layout.cpp), painting (list_view_paint.cpp) and a person's
// mouse and keys (list_view_input.cpp).
#pragma once

#include <string>
#include <vector>

#include "commctrl.h"
#include "user/user.h"

namespace vwin::comctl {

struct ListItem {
  std::vector<std::u16string> texts;  // one per column; the first is the item's label
  int image = -1;
  LPARAM param = 0;
  UINT state = 0;
};

struct ListColumn {
  std::u16string text;
  int width = 0;
  int format = LVCFMT_LEFT;
};

struct ListViewState : user::ControlState {
  std::vector<ListItem> items;
  std::vector<ListColumn> columns;
  DWORD extended = 0;
  HIMAGELIST small_images = nullptr;
  HIMAGELIST normal_images = nullptr;
  HIMAGELIST state_images = nullptr;
  HFONT font = nullptr;
  int top = 0;  // the first row shown
  bool focused = false;
  int pressed_item = -1;  // the item under the last button press, for NM_CLICK
  bool pressed = false;
};

// ---- items and columns ----

int insert_item(HWND hwnd, ListViewState& state, const LVITEMW& item);
// Changes an item (or a subitem's text) with LVN_ITEMCHANGING / LVN_ITEMCHANGED around it; false when the
// item is missing or the parent refuses the change.
bool set_item(HWND hwnd, ListViewState& state, const LVITEMW& item);
bool get_item(const ListViewState& state, LVITEMW& item);
bool set_item_state(HWND hwnd, ListViewState& state, int index, UINT value, UINT mask);
bool delete_item(HWND hwnd, ListViewState& state, int index);
void delete_all_items(HWND hwnd, ListViewState& state);
int next_item(const ListViewState& state, int start, UINT flags);
int insert_column(ListViewState& state, int index, const LVCOLUMNW& column);
bool get_column(const ListViewState& state, int index, LVCOLUMNW& column);
bool set_column(ListViewState& state, int index, const LVCOLUMNW& column);
DWORD set_extended_style(HWND hwnd, ListViewState& state, DWORD mask, DWORD style);
// Selects one item (and gives it the focus), deselecting the others; -1 deselects all.
void select_only(HWND hwnd, ListViewState& state, int index);

// ---- geometry ----

DWORD view_of(HWND hwnd);
int header_height(HWND hwnd, const ListViewState& state);
int row_height(HWND hwnd, const ListViewState& state);
// LVIR_BOUNDS / LVIR_ICON / LVIR_LABEL / LVIR_SELECTBOUNDS of an item, in client coordinates.
RECT item_rect(HWND hwnd, const ListViewState& state, int index, int code);
// The check box of an item with LVS_EX_CHECKBOXES.
RECT check_rect(HWND hwnd, const ListViewState& state, int index);
RECT subitem_rect(HWND hwnd, const ListViewState& state, int index, int column);
int hit_test(HWND hwnd, const ListViewState& state, LVHITTESTINFO& info);
void ensure_visible(HWND hwnd, ListViewState& state, int index);

// ---- painting and input ----

void paint_list_view(HWND hwnd, const ListViewState& state);
void on_button_down(HWND hwnd, ListViewState& state, POINT point, WPARAM keys);
void on_button_up(HWND hwnd, ListViewState& state, POINT point);
void on_double_click(HWND hwnd, ListViewState& state, POINT point);
void on_key(HWND hwnd, ListViewState& state, WPARAM key);

}  // namespace vwin::comctl
