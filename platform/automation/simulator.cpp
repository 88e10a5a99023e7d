/*
 * Drives controls as a person would: it pushes synthetic key and mouse events into the input
 * queue, then pumps this thread's messages with settle. push_key and push_mouse also update the
 * async key state, so GetAsyncKeyState sees held keys and buttons. To select in list boxes, combo
 * boxes and list views, the code scrolls, drops down the list and clicks item rectangles read
 * through the controls' own messages.
 */
#include "automation/simulator.h"

#include <algorithm>

#include "automation/simulator_input.h"
#include "base/base.h"
#include "commctrl.h"
#include "user/user.h"

namespace vwin::user::sim {
namespace {

// Bounds settle, so a window that keeps posting to itself cannot keep it looping.
constexpr int kSettleLimit = 100000;

struct KeyStroke {
  UINT vk = 0;
  bool shift = false;
  WCHAR packet = 0;
};

// The key that types a character on the US layout, or a VK_PACKET carrying it.
KeyStroke stroke_for(char16_t c) {
  // Letters map to their uppercase key codes, with shift held for capitals. Characters no key
  // types become a VK_PACKET carrying the character.
  if (c >= u'a' && c <= u'z') return KeyStroke{static_cast<UINT>(c - u'a' + 'A'), false, 0};
  if (c >= u'A' && c <= u'Z') return KeyStroke{static_cast<UINT>(c), true, 0};
  if (c >= u'0' && c <= u'9') return KeyStroke{static_cast<UINT>(c), false, 0};
  if (c == u' ') return KeyStroke{VK_SPACE, false, 0};
  if (c == u'\r' || c == u'\n') return KeyStroke{VK_RETURN, false, 0};
  if (c == u'\t') return KeyStroke{VK_TAB, false, 0};
  if (c == u'\b') return KeyStroke{VK_BACK, false, 0};
  for (const KeyCharacters& key : kUsLayout) {
    if (c == static_cast<char16_t>(key.plain)) return KeyStroke{key.vk, false, 0};
    if (c == static_cast<char16_t>(key.shifted)) return KeyStroke{key.vk, true, 0};
  }
  return KeyStroke{VK_PACKET, false, c};
}

// Makes the item visible, as a person scrolls a list before clicking.
void scroll_into_view(HWND list, int index) {
  const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  RECT client{}, item{};
  GetClientRect(list, &client);
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  // Scrolls the item to the top row when it lies above the view or runs past the client's bottom.
  // An item already in view leaves the list unmoved.
  if (index < top || item.bottom > client.bottom) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

POINT item_center(HWND list, int index) {
  RECT item{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  RECT client{};
  GetClientRect(list, &client);
  // Clamps the right edge to the client area, so a wide item is clicked on its visible part. For
  // example, an item spanning 0..300 in a client 200 wide gives x = 100.
  POINT point{(item.left + std::min(item.right, client.right)) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(list, &point);
  return point;
}

bool is_combo(HWND hwnd) {
  WCHAR name[32]{};
  GetClassNameW(hwnd, name, 32);
  return iequals(name, u"ComboBox");
}

HWND combo_list(HWND combo) {
  auto control = control_of<ComboState>(combo);
  return control ? control->list : nullptr;
}

bool select_in_list(HWND list, int index) {
  if (index < 0 || index >= static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0))) return false;
  scroll_into_view(list, index);
  // The scroll is pumped first, so the item's rectangle is read after the list has moved.
  settle();
  move_to(item_center(list, index));
  click_at(item_center(list, index));
  return true;
}

bool is_list_view(HWND hwnd) {
  WCHAR name[32]{};
  GetClassNameW(hwnd, name, 32);
  return std::u16string(name) == u"SysListView32";
}

// A click on the item's label, as a person picks an entry of a list view.
bool select_in_list_view(HWND list, int index) {
  if (index < 0 || index >= static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0))) return false;
  RECT label{};
  label.left = LVIR_LABEL;
  // LVM_GETITEMRECT reads the part wanted from the rectangle's left field. A zero return fails the
  // selection.
  if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&label))) return false;
  POINT center{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  ClientToScreen(list, &center);
  move_to(center);
  click_at(center);
  return true;
}

// Returns the first exact, case-sensitive match. The -1 for no match fails select_in_list_view's
// range check.
int find_in_list_view(HWND list, std::u16string_view text) {
  const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    WCHAR buffer[260]{};
    LVITEMW item{};
    item.pszText = buffer;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (std::u16string_view(buffer) == text) return index;
  }
  return -1;
}

bool select_in_combo(HWND combo, int index) {
  if (index < 0 || index >= static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0))) return false;
  const HWND list = combo_list(combo);
  if (combo_kind(combo) == ComboKind::simple) return select_in_list(list, index);
  // A closed drop-down is opened by clicking near its right edge, where the arrow sits. The state
  // is checked again afterwards, since a click that does not open the list leaves nothing to pick.
  if (!SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
    RECT field{};
    GetWindowRect(combo, &field);
    click_at(POINT{field.right - 10, (field.top + field.bottom) / 2});
  }
  if (!SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) return false;
  return select_in_list(list, index);
}

}  // namespace

void push_key(UINT vk, bool down, WCHAR packet) {
  // VK_PACKET carries a character rather than a key, so it leaves the async key state alone.
  if (vk != VK_PACKET) set_async_key(static_cast<int>(vk), down);
  InputEvent event;
  event.kind = down ? InputKind::key_down : InputKind::key_up;
  event.vk = vk;
  event.character = packet;
  push_input(event);
}

void push_mouse(InputKind kind, POINT point, MouseButton button) {
  if (kind != InputKind::mouse_move)
    set_async_key(button == MouseButton::right ? VK_RBUTTON : VK_LBUTTON, kind == InputKind::button_down);
  InputEvent event;
  event.kind = kind;
  event.point = point;
  event.button = button;
  push_input(event);
}

void settle() {
  MSG msg{};
  for (int count = 0; count < kSettleLimit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++count) {
    // The quit message is posted again and pumping stops, so the thread's own loop still receives
    // it.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    // Routes messages as the thread's loop would: an open menu first, then an installed filter,
    // which may consume them, then dialog navigation for dialog windows.
    if (menu_takes_message(msg)) continue;
    if (const MessageFilter filter = this_queue().message_filter) {
      if (!filter(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      continue;
    }
    const HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (top && is_dialog_window(top) && IsDialogMessageW(top, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void move_to(POINT screen) {
  push_mouse(InputKind::mouse_move, screen);
  settle();
}

void click_at(POINT screen) {
  push_mouse(InputKind::mouse_move, screen);
  push_mouse(InputKind::button_down, screen);
  push_mouse(InputKind::button_up, screen);
  settle();
}

void double_click_at(POINT screen) {
  push_mouse(InputKind::mouse_move, screen);
  for (int i = 0; i < 2; ++i) {
    push_mouse(InputKind::button_down, screen);
    push_mouse(InputKind::button_up, screen);
  }
  settle();
}

POINT center_of(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT point{client.right / 2, client.bottom / 2};
  ClientToScreen(hwnd, &point);
  return point;
}

void click(HWND hwnd) {
  click_at(center_of(hwnd));
}
void double_click(HWND hwnd) {
  double_click_at(center_of(hwnd));
}
void hover(HWND hwnd) {
  move_to(center_of(hwnd));
}

void key_down(UINT vk) {
  push_key(vk, true);
  settle();
}

void key_up(UINT vk) {
  push_key(vk, false);
  settle();
}

void press(UINT vk, std::initializer_list<UINT> modifiers) {
  for (UINT modifier : modifiers) push_key(modifier, true);
  push_key(vk, true);
  push_key(vk, false);
  // Modifiers are released in reverse order. For example, Ctrl+Shift+S gives Ctrl down, Shift
  // down, S down, S up, Shift up, Ctrl up.
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) push_key(*it, false);
  settle();
}

void type(std::u16string_view text) {
  for (char16_t c : text) {
    const KeyStroke stroke = stroke_for(c);
    // Shift is pressed only when it is not already held, so a shift already down is not released
    // midway.
    const bool shift = stroke.shift && !(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    if (shift) push_key(VK_SHIFT, true);
    push_key(stroke.vk, true, stroke.packet);
    push_key(stroke.vk, false, stroke.packet);
    if (shift) push_key(VK_SHIFT, false);
    settle();
  }
}

void type_into(HWND edit, std::u16string_view text) {
  if (GetFocus() != edit) {
    RECT client{};
    GetClientRect(edit, &client);
    // Clicks just inside the right edge and presses End, so typed text goes after what the edit
    // already holds.
    POINT point{client.right - 2, client.bottom / 2};
    ClientToScreen(edit, &point);
    click_at(point);
    press(VK_END);
  }
  type(text);
}

bool select_item(HWND control, int index) {
  if (is_list_view(control)) return select_in_list_view(control, index);
  return is_combo(control) ? select_in_combo(control, index) : select_in_list(control, index);
}

bool select_item(HWND control, std::u16string_view text) {
  if (is_list_view(control)) return select_in_list_view(control, find_in_list_view(control, text));
  const std::u16string value(text);
  // A start index of -1 searches the whole list. A missing text gives a negative index and false.
  const UINT find = is_combo(control) ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
  const auto index =
      static_cast<int>(SendMessageW(control, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str())));
  return index >= 0 && select_item(control, index);
}

bool set_checked(HWND button, UINT state) {
  // Up to three clicks cover a three-state box cycling through its states. The final check decides
  // the result when the state is never reached.
  for (int clicks = 0; clicks < 3; ++clicks) {
    if (static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) == state) return true;
    click(button);
  }
  return static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) == state;
}

}  // namespace vwin::user::sim
