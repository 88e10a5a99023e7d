// The simulator's menu actions: right clicks, choosing in the open menu with the keyboard, and the
// system menu opened with Alt+Space.
#include <vector>

#include "automation/simulator.h"
#include "automation/simulator_input.h"
#include "base/wstr.h"
#include "user/menus.h"
#include "user/user.h"

namespace vwin::user::sim {
namespace {

// The position of the usable item with this text; -1 when there is none.
int find_usable(const std::vector<MenuItem>& items, std::u16string_view text) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) continue;
    if (iequals(plain_menu_text(item.text), text)) return static_cast<int>(i);
  }
  return -1;
}

// The Down presses that move the highlight from `from` (-1: none) to `to`, separators skipped.
int downs_between(const std::vector<MenuItem>& items, int from, int to) {
  int presses = 0;
  for (int at = from + 1; at <= to; ++at)
    if (!(items[static_cast<std::size_t>(at)].flags & MF_SEPARATOR)) ++presses;
  if (from > to) {  // wrap around past the end
    presses = 0;
    for (int at = from + 1; at < static_cast<int>(items.size()); ++at)
      if (!(items[static_cast<std::size_t>(at)].flags & MF_SEPARATOR)) ++presses;
    presses += downs_between(items, -1, to);
  }
  return presses;
}

void push_press(UINT vk) {
  push_key(vk, true);
  push_key(vk, false);
}

// Queues the keys that choose item `to` of a menu whose highlight is at `from`.
void push_choice(const std::vector<MenuItem>& items, int from, int to) {
  for (int i = 0, presses = downs_between(items, from, to); i < presses; ++i) push_press(VK_DOWN);
  push_press(VK_RETURN);
}

}  // namespace

void right_click_at(POINT screen) {
  push_mouse(InputKind::mouse_move, screen);
  push_mouse(InputKind::button_down, screen, MouseButton::right);
  push_mouse(InputKind::button_up, screen, MouseButton::right);
  settle();
}

void right_click(HWND hwnd) {
  right_click_at(center_of(hwnd));
}

bool choose_menu_item(std::u16string_view path) {
  std::u16string_view rest = path;
  while (!rest.empty()) {
    const auto shown = shown_menu();
    if (!shown) return false;
    const auto split = rest.find(u'>');
    const std::u16string_view name = rest.substr(0, split);
    rest = split == std::u16string_view::npos ? std::u16string_view() : rest.substr(split + 1);
    const auto items = menu_items(shown->menu);
    const int index = items ? find_usable(*items, name) : -1;
    if (index < 0) return false;
    push_choice(*items, shown->highlight, index);
    settle();
  }
  return true;
}

bool dismiss_menu() {
  if (!shown_menu()) return false;
  push_press(VK_ESCAPE);
  settle();
  return true;
}

bool choose_system_menu_item(HWND window, std::u16string_view text) {
  const HWND top = GetAncestor(window, GA_ROOT);
  if (!(GetWindowLongW(top, GWL_STYLE) & WS_SYSMENU)) return false;
  const auto items = menu_items(GetSystemMenu(top, FALSE));
  const int index = items ? find_usable(*items, text) : -1;
  if (index < 0) return false;
  push_key(VK_MENU, true);
  push_press(VK_SPACE);
  push_key(VK_MENU, false);
  push_choice(*items, -1, index);
  settle();
  return true;
}

}  // namespace vwin::user::sim
