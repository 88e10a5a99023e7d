// A person at a list view: a click selects an item (Ctrl adds or removes it), a click on a check box
// toggles it, the arrow keys move the selection and the space bar toggles the focused check box. The
// parent hears NM_CLICK and NM_DBLCLK with the item under the mouse, and LVN_ITEMACTIVATE.
#include <algorithm>

#include "comctl/common.h"
#include "comctl/list_view_state.h"

namespace vwin::comctl {
namespace {

// Turns a person's mouse and keyboard input into item state changes and parent notifications.
// on_button_down hit-tests the point and records it in state.pressed and state.pressed_item. It
// then toggles a check box, flips one item under Ctrl, or selects only the hit item. on_button_up
// sends NM_CLICK for that recorded item, and on_double_click clears the record. on_key first sends
// LVN_KEYDOWN, then moves the focus and selection. Every state change goes through set_item_state,
// so the parent also hears LVN_ITEMCHANGING and LVN_ITEMCHANGED.
void toggle_check(HWND hwnd, ListViewState& state, int index) {
  const UINT image = (state.items[index].state & LVIS_STATEIMAGEMASK) >> 12;
  set_item_state(hwnd, state, index, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

LRESULT notify_activate(HWND hwnd, UINT code, int index, POINT point) {
  NMITEMACTIVATE note{};
  note.iItem = index;
  note.ptAction = point;
  if (GetKeyState(VK_CONTROL) < 0) note.uKeyFlags |= LVKF_CONTROL;
  return notify_parent(hwnd, code, &note.hdr);
}

int focused_item(const ListViewState& state) {
  return next_item(state, -1, LVNI_FOCUSED);
}

}  // namespace

void on_button_down(HWND hwnd, ListViewState& state, POINT point, WPARAM keys) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  LVHITTESTINFO hit{};
  hit.pt = point;
  const int index = hit_test(hwnd, state, hit);
  // The press is recorded even when index is -1, so the button-up still sends NM_CLICK, with iItem
  // -1.
  state.pressed = true;
  state.pressed_item = index;
  if (index >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) && (state.extended & LVS_EX_CHECKBOXES)) {
    toggle_check(hwnd, state, index);
    return;
  }
  const bool multiple = !(GetWindowLongW(hwnd, GWL_STYLE) & LVS_SINGLESEL);
  if (index >= 0 && (keys & MK_CONTROL) && multiple) {
    const bool selected = state.items[index].state & LVIS_SELECTED;
    set_item_state(hwnd, state, index, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return;
  }
  // A plain click on empty space passes -1 and so deselects all; a Ctrl-click on empty space
  // changes nothing.
  if (index >= 0 || !(keys & MK_CONTROL)) select_only(hwnd, state, index);
}

void on_button_up(HWND hwnd, ListViewState& state, POINT point) {
  // A button-up with no recorded press, such as the one after a double click, sends nothing.
  if (!state.pressed) return;
  state.pressed = false;
  notify_activate(hwnd, NM_CLICK, state.pressed_item, point);
}

void on_double_click(HWND hwnd, ListViewState& state, POINT point) {
  LVHITTESTINFO hit{};
  hit.pt = point;
  const int index = hit_test(hwnd, state, hit);
  state.pressed = false;
  notify_activate(hwnd, NM_DBLCLK, index, point);
  // A double click on the check box only toggles it through the press, with no activation.
  if (index >= 0 && !(hit.flags & LVHT_ONITEMSTATEICON)) notify_activate(hwnd, LVN_ITEMACTIVATE, index, point);
}

void on_key(HWND hwnd, ListViewState& state, WPARAM key) {
  NMLVKEYDOWN note{};
  note.wVKey = static_cast<WORD>(key);
  notify_parent(hwnd, LVN_KEYDOWN, &note.hdr);
  const int count = static_cast<int>(state.items.size());
  if (count == 0) return;
  const int focus = focused_item(state);
  int target = -1;
  switch (key) {
    case VK_DOWN:
      // With no focused item (focus -1), Down gives 0 and Up gives max(0, -2) = 0; at the last of
      // 5 items Down stays at 4.
      target = std::min(count - 1, focus + 1);
      break;
    case VK_UP:
      target = std::max(0, focus - 1);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count - 1;
      break;
    case VK_SPACE:
      if ((state.extended & LVS_EX_CHECKBOXES) && focus >= 0) toggle_check(hwnd, state, focus);
      return;
    case VK_RETURN:
      if (focus >= 0) notify_activate(hwnd, LVN_ITEMACTIVATE, focus, POINT{});
      return;
    default:
      return;
  }
  // Pressing an arrow at the end of the list, on a selected item, sends no notifications.
  if (target == focus && (state.items[target].state & LVIS_SELECTED)) return;
  select_only(hwnd, state, target);
  ensure_visible(hwnd, state, target);
}

}  // namespace vwin::comctl
