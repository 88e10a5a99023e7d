// List box input and the updates that follow changes to the items.
#pragma once

#include "user/list_box_state.h"

namespace vwin::user {

// The item at a client point; -1 for none (or, with `nearest`, the closest item).
int item_at(const ListBoxState& state, POINT point, bool nearest);
// Scrolls so that the item is visible.
void show_item(HWND hwnd, ListBoxState& state, int index);
// After the items, the font or the size changed: integral height, scroll bars, repaint.
void list_changed(HWND hwnd, ListBoxState& state);

LRESULT list_box_mouse(HWND hwnd, ListBoxState& state, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT list_box_key(HWND hwnd, ListBoxState& state, UINT message, WPARAM key);
LRESULT list_box_scroll(HWND hwnd, ListBoxState& state, UINT message, WPARAM wparam);

}  // namespace vwin::user
