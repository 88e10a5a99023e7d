// Menus as lists of items (text, command id, state, submenu). Windows here have no menu bar to draw;
// menus matter as the system menu of a window, whose commands arrive as WM_SYSCOMMAND, and as shortcut
// menus tracked with TrackPopupMenu, whose commands arrive as WM_COMMAND.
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

HMENU new_menu(std::vector<MenuItem> items);
std::optional<std::vector<MenuItem>> menu_items(HMENU menu);
// The text of an item without its mnemonic marks and accelerator ("&Copy\tCtrl+C" -> "Copy").
std::u16string plain_menu_text(const std::u16string& text);
// The system menu of a window, made with the standard items on first use.
HMENU system_menu_of(HWND hwnd);

}  // namespace vwin::user
