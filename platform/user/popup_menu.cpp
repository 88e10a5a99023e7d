/*
 * Runs a modal menu loop on the calling thread without a menu window of its own. run_menu_loop
 * pushes the root menu as the first level, and run_loop pumps this thread's messages, handing
 * keyboard and mouse-button messages to menu_takes_message. Those messages move the highlight,
 * push or pop submenu levels, or end the loop with a command id or none. The running loop is
 * reached through a thread-local pointer, so any loop of the thread that calls menu_takes_message
 * feeds it, and shown_menu and cancel_menu read or end it. TrackPopupMenu and track_system_menu
 * turn the result into WM_COMMAND or WM_SYSCOMMAND.
 */
#include "user/popup_menu.h"

#include <cwctype>
#include <vector>

#include "errhandlingapi.h"
#include "user/menus.h"
#include "user/messages.h"
#include "user/window.h"
#include "winerror.h"

namespace vwin::user {
namespace {

struct Level {
  HMENU menu = nullptr;
  // Index into the menu's items, or -1 for no highlight.
  int highlight = -1;
};

struct MenuLoop {
  HWND owner = nullptr;
  MenuKind kind = MenuKind::shortcut;
  bool notify = true;
  // levels[0] is the root menu and back() the innermost open submenu.
  std::vector<Level> levels;
  bool ended = false;
  // Empty after the loop means it was cancelled.
  std::optional<UINT_PTR> chosen;
};

// run_loop saves and restores the previous value, so nested loops stack and the innermost one gets
// the keys.
thread_local MenuLoop* t_loop = nullptr;

std::vector<MenuItem> items_of(HMENU menu) {
  // A bad menu handle reads as a menu with no items.
  return menu_items(menu).value_or(std::vector<MenuItem>{});
}

bool selectable(const MenuItem& item) {
  // Arrow keys skip separators but may highlight greyed items; usable also excludes grayed and
  // disabled items, for choosing.
  return !(item.flags & MF_SEPARATOR);
}

bool usable(const MenuItem& item) {
  return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

void announce_highlight(MenuLoop& loop) {
  if (!loop.notify) return;
  const Level& level = loop.levels.back();
  const auto items = items_of(level.menu);
  if (level.highlight < 0 || static_cast<std::size_t>(level.highlight) >= items.size()) return;
  const MenuItem& item = items[static_cast<std::size_t>(level.highlight)];
  // MF_POPUP is set from whether the item really has a submenu, and popup items report their
  // position instead of an id.
  UINT flags = (item.flags & ~MF_POPUP) | MF_HILITE | (item.popup ? MF_POPUP : 0);
  if (loop.kind == MenuKind::system) flags |= MF_SYSMENU;
  const UINT id = item.popup ? static_cast<UINT>(level.highlight) : static_cast<UINT>(item.id);
  send_message(loop.owner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(level.menu));
}

void move_highlight(MenuLoop& loop, int step) {
  Level& level = loop.levels.back();
  const auto items = items_of(level.menu);
  // Wraps around: from -1, step 1 gives 0 and step -1 the last item; with 4 items, 3 + 1 gives 0
  // and 0 - 1 gives 3. At most count tries, so a menu of only separators keeps its highlight.
  if (items.empty()) return;
  const int count = static_cast<int>(items.size());
  int at = level.highlight;
  for (int tries = 0; tries < count; ++tries) {
    at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    if (selectable(items[static_cast<std::size_t>(at)])) {
      level.highlight = at;
      announce_highlight(loop);
      return;
    }
  }
}

void open_submenu(MenuLoop& loop, HMENU popup, int position) {
  if (loop.notify)
    send_message(loop.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                 MAKELPARAM(position, loop.kind == MenuKind::system));
  loop.levels.push_back(Level{popup, -1});
  // A submenu opens with its first selectable item highlighted, unlike the root, which starts with
  // none.
  move_highlight(loop, 1);
}

void end_loop(MenuLoop& loop, std::optional<UINT_PTR> chosen) {
  loop.chosen = chosen;
  loop.ended = true;
}

// Enter, or the item's mnemonic: a command ends the loop with its id, a popup opens.
void activate(MenuLoop& loop, int index) {
  const auto items = items_of(loop.levels.back().menu);
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
  const MenuItem& item = items[static_cast<std::size_t>(index)];
  // Greyed, disabled and separator items do nothing; the highlight moves before a submenu opens,
  // so the parent level shows its item.
  if (!usable(item)) return;
  loop.levels.back().highlight = index;
  if (item.popup) return open_submenu(loop, item.popup, index);
  end_loop(loop, item.id);
}

void on_key(MenuLoop& loop, WPARAM vk) {
  switch (vk) {
    case VK_ESCAPE:
      // Escape closes the innermost submenu, or cancels the whole loop at the root.
      if (loop.levels.size() > 1) return loop.levels.pop_back();
      return end_loop(loop, std::nullopt);
    case VK_DOWN:
      return move_highlight(loop, 1);
    case VK_UP:
      return move_highlight(loop, -1);
    case VK_RIGHT:
    case VK_RETURN: {
      const auto items = items_of(loop.levels.back().menu);
      const int at = loop.levels.back().highlight;
      if (at < 0 || static_cast<std::size_t>(at) >= items.size()) return;
      // Right opens only a highlighted popup item; Enter also chooses a command.
      if (vk == VK_RIGHT && !items[static_cast<std::size_t>(at)].popup) return;
      return activate(loop, at);
    }
    case VK_LEFT:
      // Left never closes the root menu.
      if (loop.levels.size() > 1) loop.levels.pop_back();
      return;
    default:
      return;
  }
}

void on_mnemonic(MenuLoop& loop, WCHAR letter) {
  const auto items = items_of(loop.levels.back().menu);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::u16string& text = items[i].text;
    const auto amp = text.find(u'&');
    // Only the character after the first & in the text is compared, case-insensitively; the first
    // matching item is activated, and an unusable match ends the search doing nothing.
    if (amp == std::u16string::npos || amp + 1 >= text.size()) continue;
    if (std::towupper(text[amp + 1]) == std::towupper(letter)) return activate(loop, static_cast<int>(i));
  }
}

bool is_keyboard(UINT message) {
  return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}
bool is_mouse_button(UINT message) {
  // Client buttons from left down to middle double-click, and non-client ones from left down to
  // right up.
  return (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
         (message >= WM_NCLBUTTONDOWN && message <= WM_NCRBUTTONUP);
}

std::optional<UINT_PTR> run_loop(MenuLoop& loop) {
  // The previous loop is restored on exit so an outer menu loop keeps working.
  MenuLoop* const outer = t_loop;
  t_loop = &loop;
  MSG msg{};
  while (!loop.ended) {
    if (!peek_message(&msg, nullptr, 0, 0, PM_REMOVE, Charset::unicode)) {
      // The owner is told the queue is empty; its handler can end the loop, e.g. through
      // cancel_menu, so ended is checked before blocking.
      send_message(loop.owner, WM_ENTERIDLE, MSGF_MENU, 0);
      if (loop.ended) break;
      // False means WM_QUIT was taken: the quit is posted again with its code so outer loops also
      // see it, and the menu is cancelled.
      if (!get_message(&msg, nullptr, 0, 0, Charset::unicode)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        end_loop(loop, std::nullopt);
        break;
      }
    }
    // Messages the menu does not take are dispatched normally, so other windows keep working
    // during the loop.
    if (menu_takes_message(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  t_loop = outer;
  return loop.chosen;
}

}  // namespace

std::optional<UINT_PTR> run_menu_loop(HMENU menu, HWND owner, MenuKind kind, UINT flags) {
  MenuLoop loop;
  loop.owner = owner;
  loop.kind = kind;
  // System menus always notify, whatever TPM_NONOTIFY says.
  loop.notify = !(flags & TPM_NONOTIFY) || kind == MenuKind::system;
  // WM_ENTERMENULOOP and WM_EXITMENULOOP get TRUE only for shortcut menus.
  const BOOL popup = kind == MenuKind::shortcut;
  if (loop.notify) {
    send_message(owner, WM_ENTERMENULOOP, popup, 0);
    send_message(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    send_message(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, kind == MenuKind::system));
  }
  loop.levels.push_back(Level{menu, -1});
  const auto chosen = run_loop(loop);
  if (loop.notify) {
    // A null menu with flags 0xFFFF reports that the menu has closed.
    send_message(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    send_message(owner, WM_EXITMENULOOP, popup, 0);
  }
  return chosen;
}

std::optional<ShownMenu> shown_menu() {
  // nullopt when no loop runs on this thread or it has already ended.
  if (!t_loop || t_loop->ended || t_loop->levels.empty()) return std::nullopt;
  return ShownMenu{t_loop->levels.back().menu, t_loop->levels.back().highlight};
}

bool menu_takes_message(const MSG& msg) {
  if (!t_loop || t_loop->ended) return false;
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
    // Key-downs are translated first so the following WM_CHAR or WM_SYSCHAR can pick an item.
    TranslateMessage(&msg);  // the characters that follow choose items by their mnemonics
    on_key(*t_loop, msg.wParam);
  } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
    on_mnemonic(*t_loop, static_cast<WCHAR>(msg.wParam));
  } else if (is_mouse_button(msg.message)) {
    // The menu has no window of its own here: a button pressed anywhere is outside it.
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN)
      end_loop(*t_loop, std::nullopt);
  } else {
    // Other keyboard messages, such as key-ups, are swallowed; messages that are neither keyboard
    // nor mouse button pass through.
    return is_keyboard(msg.message);
  }
  return true;
}

void cancel_menu() {
  if (t_loop && !t_loop->ended) end_loop(*t_loop, std::nullopt);
}

void track_system_menu(HWND window) {
  // FALSE uses the window's own system menu copy.
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu) return;
  const auto chosen = run_menu_loop(menu, window, MenuKind::system, 0);
  // The command is posted, not sent, so it runs after the loop has returned.
  if (chosen) post_message(window, WM_SYSCOMMAND, *chosen, 0, Charset::unicode);
}

}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect) {
  (void)x, (void)y, (void)nReserved, (void)prcRect;
  if (!IsMenu(hMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!get_window(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Only one tracked menu per thread; a nested call fails with ERROR_POPUP_ALREADY_ACTIVE.
  if (shown_menu()) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  const auto chosen = run_menu_loop(hMenu, hWnd, MenuKind::shortcut, uFlags);
  // With TPM_RETURNCMD the result is the id, or FALSE when cancelled; otherwise WM_COMMAND is
  // posted with the id in its low word and TRUE is returned even after a cancel.
  if (uFlags & TPM_RETURNCMD) return chosen ? static_cast<BOOL>(*chosen) : FALSE;
  if (chosen) post_message(hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(*chosen), 0), 0, Charset::unicode);
  return TRUE;
}

}  // extern "C"
