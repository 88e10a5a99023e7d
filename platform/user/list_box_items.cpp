/*
 * Keeps the item vector of a list box and the positions that point into it (selected, caret,
 * anchor, top) consistent as items are added, removed, searched and selected. A single-selection
 * list records its choice in `selected`, while every other kind, none included, sets a flag on
 * each item, so the selection helpers ask selection_kind which store applies.
 */
#include <algorithm>

#include "base/base.h"
#include "user/list_box_state.h"

namespace vwin::user {

Selection selection_kind(DWORD style) {
  if (style & LBS_NOSEL) return Selection::none;
  if (style & LBS_EXTENDEDSEL) return Selection::extended;
  if (style & LBS_MULTIPLESEL) return Selection::multiple;
  return Selection::single;
}

int count(const ListBoxState& state) {
  return static_cast<int>(state.items.size());
}

bool valid(const ListBoxState& state, int index) {
  return index >= 0 && index < count(state);
}

// With LBS_SORT the items must already be in icompare order; upper_bound puts the new text after
// any item that compares equal, so equal strings stay in the order they were added.
int insertion_index(const ListBoxState& state, DWORD style, std::u16string_view text) {
  if (!(style & LBS_SORT)) return count(state);
  const auto it =
      std::upper_bound(state.items.begin(), state.items.end(), text,
                       [](std::u16string_view value, const ListItem& item) { return icompare(value, item.text) < 0; });
  return static_cast<int>(it - state.items.begin());
}

// `index` must lie in 0..count; each stored position at or after it moves up one, while -1 stays
// -1.
int insert_item(ListBoxState& state, int index, ListItem item) {
  state.items.insert(state.items.begin() + index, std::move(item));
  for (int* position : {&state.selected, &state.caret, &state.anchor})
    if (*position >= index) ++*position;
  return index;
}

// A position on the deleted item becomes -1 and later ones move down. The clamps keep caret and
// top in range: with 3 items and top 2, deleting item 2 leaves top 1; an emptied list gets caret
// -1 and top 0.
void delete_item(ListBoxState& state, int index) {
  state.items.erase(state.items.begin() + index);
  for (int* position : {&state.selected, &state.caret, &state.anchor}) {
    if (*position == index)
      *position = -1;
    else if (*position > index)
      --*position;
  }
  if (state.caret >= count(state)) state.caret = count(state) - 1;
  state.top = std::max(0, std::min(state.top, count(state) - 1));
}

// The search begins one past `start` and wraps: with 5 items and start 3 it visits 4, 0, 1, 2, 3;
// an invalid start, such as -1, begins at 0.
int find_item(const ListBoxState& state, int start, std::u16string_view text, bool exact) {
  const int total = count(state);
  if (total == 0) return -1;
  const int first = valid(state, start) ? start + 1 : 0;
  for (int step = 0; step < total; ++step) {
    const int index = (first + step) % total;
    const std::u16string& item = state.items[static_cast<std::size_t>(index)].text;
    if (exact ? iequals(item, text)
              : (item.size() >= text.size() && iequals(std::u16string_view(item).substr(0, text.size()), text)))
      return index;
  }
  return -1;
}

bool is_selected(const ListBoxState& state, DWORD style, int index) {
  if (!valid(state, index)) return false;
  if (selection_kind(style) == Selection::single) return state.selected == index;
  return state.items[static_cast<std::size_t>(index)].selected;
}

void select_only(ListBoxState& state, DWORD style, int index) {
  if (selection_kind(style) == Selection::single) {
    state.selected = valid(state, index) ? index : -1;
    return;
  }
  for (std::size_t i = 0; i < state.items.size(); ++i) state.items[i].selected = static_cast<int>(i) == index;
}

void set_selected(ListBoxState& state, int index, bool selected) {
  if (valid(state, index)) state.items[static_cast<std::size_t>(index)].selected = selected;
}

std::vector<int> selected_items(const ListBoxState& state, DWORD style) {
  std::vector<int> result;
  for (int i = 0; i < count(state); ++i)
    if (is_selected(state, style, i)) result.push_back(i);
  return result;
}

}  // namespace vwin::user
