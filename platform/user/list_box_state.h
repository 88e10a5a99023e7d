// The state of a ListBox control (and of the list of a combo box): items with their text, data and
// selection, the caret and anchor, the first visible item, the horizontal extent; and the item
// operations behind the LB_ messages.
#pragma once

#include <string>
#include <vector>

#include "user/window.h"
#include "winuser.h"

namespace vwin::user {

struct ListItem {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;
};

struct ListBoxState : ControlState {
  std::vector<ListItem> items;
  int selected = -1;  // the selected item of a single-selection list
  int caret = -1;     // the item with the focus rectangle
  int anchor = -1;
  int top = 0;
  int item_height = 0;
  int horizontal_extent = 0;
  int horizontal_offset = 0;
  HFONT font = nullptr;
  bool focused = false;
  bool tracking = false;
  bool wants_vertical_bar = false;
  bool wants_horizontal_bar = false;
  bool sizing = false;
  int requested_height = 0;  // the client height asked for; integral height rounds it down
  HWND combo = nullptr;      // the combo box this list belongs to
};

enum class Selection { single, multiple, extended, none };
Selection selection_kind(DWORD style);

int count(const ListBoxState& state);
bool valid(const ListBoxState& state, int index);
// Where LB_ADDSTRING puts a string: at the end, or in order without regard to case with LBS_SORT.
int insertion_index(const ListBoxState& state, DWORD style, std::u16string_view text);
int insert_item(ListBoxState& state, int index, ListItem item);
void delete_item(ListBoxState& state, int index);
// First item from after `start` (wrapping) whose text begins with (or equals) `text`, without case.
int find_item(const ListBoxState& state, int start, std::u16string_view text, bool exact);
bool is_selected(const ListBoxState& state, DWORD style, int index);
void select_only(ListBoxState& state, DWORD style, int index);
void set_selected(ListBoxState& state, int index, bool selected);
std::vector<int> selected_items(const ListBoxState& state, DWORD style);

}  // namespace vwin::user
