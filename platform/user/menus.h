// Menus as lists of items (text, command id, state, submenu). Windows here have no menu bar to draw;
// menus matter for the system menu of a window, whose commands arrive as WM_SYSCOMMAND.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "winuser.h"

namespace vwin::user {

struct MenuItem {
  UINT flags = 0;
  UINT_PTR id = 0;
  std::u16string text;
  HMENU popup = nullptr;
};

std::optional<std::vector<MenuItem>> menu_items(HMENU menu);
// The system menu of a window, made with the standard items on first use.
HMENU system_menu_of(HWND hwnd);

}  // namespace vwin::user
