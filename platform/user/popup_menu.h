// The menu loop of a tracked popup menu (TrackPopupMenu, the system menu opened by Alt+Space). While it
// runs, the keyboard belongs to the menu: arrows move the highlight (Right opens a submenu, Left closes
// it), Enter chooses, a mnemonic letter chooses its item, Escape or a mouse click outside cancels. The
// loop calls the thread's idle hook like any other loop, so a UI script's next line runs inside it.
#pragma once

#include <optional>

#include "winuser.h"

namespace vwin::user {

enum class MenuKind { shortcut, system };

// Runs the loop for `menu` owned by `owner`; the chosen command id, or nullopt when cancelled.
std::optional<UINT_PTR> run_menu_loop(HMENU menu, HWND owner, MenuKind kind, UINT flags);

// The innermost menu shown by the loop of this thread and its highlighted item (-1: none).
struct ShownMenu {
  HMENU menu = nullptr;
  int highlight = -1;
};
std::optional<ShownMenu> shown_menu();

// Gives a keyboard or mouse message retrieved by any loop of this thread to the open menu; true when
// the menu took it (every such message while a menu is open).
bool menu_takes_message(const MSG& msg);

// Closes the open menu of this thread without a choice (a script that ends leaves no menu waiting).
void cancel_menu();

// Opens the system menu of `window` (Alt+Space) and posts WM_SYSCOMMAND with the chosen id.
void track_system_menu(HWND window);

}  // namespace vwin::user
