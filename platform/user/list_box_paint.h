// How a list box paints, and where its items lie.
#pragma once

#include "user/list_box_state.h"

namespace vwin::user {

RECT item_rect(HWND hwnd, const ListBoxState& state, int index);
void paint_list_box(HWND hwnd, const ListBoxState& state, HDC hdc, const RECT& client);

}  // namespace vwin::user
