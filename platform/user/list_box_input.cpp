// List box input: clicks and drags select items (LBN_SELCHANGE when the button comes up), double clicks
// send LBN_DBLCLK, arrows, Home, End and the page keys move the selection, a typed letter jumps to the next
// item that begins with it. The list of a combo box follows the mouse and tells the combo when it is done.
#include "user/list_box_input.h"

#include <algorithm>

#include "user/combo_internal.h"
#include "user/control.h"
#include "user/list_box_paint.h"
#include "user/messages.h"

namespace vwin::user {
namespace {

// Counts the whole rows that fit the client height, at least 1. For example, 100 pixels with
// 16-pixel items gives 6.
int visible_items(HWND hwnd, const ListBoxState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom) / std::max(1, state.item_height));
}

// A combo's list reports to the combo with WM_COMMAND whatever its style; a plain list tells its
// parent only with LBS_NOTIFY.
void notify(HWND hwnd, const ListBoxState& state, WORD code) {
  if (state.combo) {
    send_message(state.combo, WM_COMMAND, MAKEWPARAM(control_id(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
    return;
  }
  if (control_style(hwnd) & LBS_NOTIFY) notify_parent(hwnd, code);
}

// Rounds the height asked for down to whole items, as lists without LBS_NOINTEGRALHEIGHT are.
void fit_integral_height(HWND hwnd, ListBoxState& state) {
  const DWORD style = control_style(hwnd);
  // Skipped for combo lists, for LBS_NOINTEGRALHEIGHT, for a non-positive item height, and while a
  // resize started here is running.
  if ((style & LBS_NOINTEGRALHEIGHT) || state.combo || state.sizing || state.item_height <= 0) return;
  RECT client{}, window{};
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &window);
  if (state.requested_height == 0) state.requested_height = client.bottom;
  // Rounds the requested height down to whole rows, with a minimum of one row. For example, a
  // request of 100 with 16-pixel rows gives 100 - 4 = 96.
  const int wanted = std::max(state.item_height, state.requested_height - state.requested_height % state.item_height);
  // No resize happens when the height is already exact or when the request is no more than one
  // row.
  if (wanted == client.bottom || state.requested_height <= state.item_height) return;
  // `sizing` stops the WM_SIZE caused by SetWindowPos from overwriting requested_height and from
  // re-entering this function.
  state.sizing = true;
  // Keeps the frame and changes only the client part: the new window height is the old height plus
  // wanted minus the client height.
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + wanted - client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  state.sizing = false;
}

void update_scroll_bars(HWND hwnd, ListBoxState& state) {
  const bool keep = control_style(hwnd) & LBS_DISABLENOSCROLL;
  // With LBS_DISABLENOSCROLL, a bar that is not needed stays shown but disabled.
  const UINT always = keep ? SIF_DISABLENOSCROLL : 0;
  if (state.wants_vertical_bar) {
    // The vertical range covers item indices, with the visible rows as the page and the top item
    // as the position.
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS | always,
                    0,
                    std::max(0, count(state) - 1),
                    static_cast<UINT>(visible_items(hwnd, state)),
                    state.top,
                    0};
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  }
  if (state.wants_horizontal_bar) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // The horizontal range is in pixels up to the extent, with the client width as the page.
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS | always,
                    0,
                    std::max(0, state.horizontal_extent - 1),
                    static_cast<UINT>(client.right),
                    state.horizontal_offset,
                    0};
    SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
  }
}

void clamp_top(HWND hwnd, ListBoxState& state) {
  // Top may not pass the point where the last page is full. For example, with 10 items and 6
  // visible rows top is at most 4, and with fewer items than rows it is 0.
  state.top = std::max(0, std::min(state.top, count(state) - visible_items(hwnd, state)));
}

// Moves the caret to `index` and selects as a person's key or click does; LBN_SELCHANGE when it changed.
void user_select(HWND hwnd, ListBoxState& state, int index, bool notify_now) {
  if (!valid(state, index)) return;
  const DWORD style = control_style(hwnd);
  // Takes a snapshot of the selection so LBN_SELCHANGE is sent only when the set of selected items
  // actually differs.
  const auto before = selected_items(state, style);
  state.caret = index;
  const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  switch (selection_kind(style)) {
    case Selection::single:
      state.selected = index;
      break;
    case Selection::extended:
      // Shift with an anchor selects exactly the items from anchor to index and clears the rest;
      // otherwise only the item is selected and it becomes the new anchor.
      if (shift && state.anchor >= 0) {
        for (int i = 0; i < count(state); ++i)
          set_selected(state, i, i >= std::min(state.anchor, index) && i <= std::max(state.anchor, index));
      } else {
        select_only(state, style, index);
        state.anchor = index;
      }
      break;
    default:
      // Multiple-selection lists only move the caret here.
      break;
  }
  show_item(hwnd, state, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (notify_now && before != selected_items(state, style)) notify(hwnd, state, LBN_SELCHANGE);
}

void press(HWND hwnd, ListBoxState& state, POINT point) {
  const int index = item_at(state, point, false);
  // A click takes focus, except in a combo's list, whose focus stays with the combo.
  if (!state.combo && GetFocus() != hwnd) SetFocus(hwnd);
  if (!valid(state, index)) return;
  const DWORD style = control_style(hwnd);
  const bool control_key = GetKeyState(VK_CONTROL) & 0x8000;
  state.caret = index;
  // Multiple lists, and extended lists with Ctrl, toggle the clicked item and move the anchor;
  // extended lists with Shift extend from the anchor; any other click selects only that item.
  if (selection_kind(style) == Selection::multiple || (selection_kind(style) == Selection::extended && control_key)) {
    set_selected(state, index, !is_selected(state, style, index));
    state.anchor = index;
  } else if (selection_kind(style) == Selection::extended && (GetKeyState(VK_SHIFT) & 0x8000) && state.anchor >= 0) {
    // notify_now is false because release reports the change when the button comes up.
    user_select(hwnd, state, index, false);
  } else {
    select_only(state, style, index);
    state.anchor = index;
  }
  state.tracking = true;
  // Capture keeps WM_MOUSEMOVE and WM_LBUTTONUP arriving after the pointer leaves the list; a
  // combo's list is not captured here.
  if (!state.combo) SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void release(HWND hwnd, ListBoxState& state, POINT point) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (state.combo) {
    // A combo's list closes only on a release inside it after a press; the selection is reported
    // before kComboCloseUp is sent with TRUE.
    if (!PtInRect(&client, point) || !state.tracking) return;
    state.tracking = false;
    notify(hwnd, state, LBN_SELCHANGE);
    send_message(state.combo, kComboCloseUp, TRUE, 0);
    return;
  }
  if (!state.tracking) return;
  state.tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  // LBN_SELCHANGE follows every completed click in a non-empty list, whether or not the selection
  // changed.
  if (count(state) > 0) notify(hwnd, state, LBN_SELCHANGE);
}

void drag(HWND hwnd, ListBoxState& state, POINT point) {
  const DWORD style = control_style(hwnd);
  const int index = item_at(state, point, false);
  // A combo's list follows the pointer with or without a button down, selecting the item under it.
  if (state.combo) {
    if (valid(state, index) && index != state.selected) {
      select_only(state, style, index);
      state.caret = index;
      InvalidateRect(hwnd, nullptr, TRUE);
    }
    return;
  }
  // Multiple-selection lists never select by dragging.
  if (!state.tracking || !valid(state, index) || selection_kind(style) == Selection::multiple) return;
  if (selection_kind(style) == Selection::single) {
    if (state.selected == index) return;
    state.selected = state.caret = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  // Extended lists select the items from anchor to the pointer's item as it moves.
  for (int i = 0; i < count(state); ++i)
    set_selected(state, i, i >= std::min(state.anchor, index) && i <= std::max(state.anchor, index));
  state.caret = index;
  InvalidateRect(hwnd, nullptr, TRUE);
}

int key_target(HWND hwnd, const ListBoxState& state, WPARAM key) {
  const int page = visible_items(hwnd, state);
  const int caret = std::max(state.caret, 0);
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      // With no caret yet, either arrow lands on item 0.
      return state.caret < 0 ? 0 : std::max(0, caret - 1);
    case VK_DOWN:
    case VK_RIGHT:
      return state.caret < 0 ? 0 : std::min(count(state) - 1, caret + 1);
    case VK_PRIOR:
      // Page keys move by one less than a page, so the old caret row stays in view. For example,
      // with 6 rows and the caret at 10, Page Up gives 5 and Page Down gives 15.
      return std::max(0, caret - page + 1);
    case VK_NEXT:
      return std::min(count(state) - 1, caret + page - 1);
    case VK_HOME:
      return 0;
    case VK_END:
      // An empty list gives -1 here, which list_box_key rejects.
      return count(state) - 1;
    default:
      return -1;
  }
}

// Asks the parent first with LBS_WANTKEYBOARDINPUT: -2 means it handled the key, a number >= 0 is the item.
bool parent_handles(HWND hwnd, const ListBoxState& state, UINT message, WPARAM key, int& target) {
  if (!(control_style(hwnd) & LBS_WANTKEYBOARDINPUT) || state.combo) return false;
  const UINT ask = message == WM_CHAR ? WM_CHARTOITEM : WM_VKEYTOITEM;
  const LRESULT answer = send_message(control_parent(hwnd), ask, MAKEWPARAM(key, std::max(state.caret, 0)),
                                      reinterpret_cast<LPARAM>(hwnd));
  // Any other negative answer leaves `target` unchanged and lets the list handle the key itself.
  if (answer == -2) return true;
  if (answer >= 0) target = static_cast<int>(answer);
  return false;
}

}  // namespace

int item_at(const ListBoxState& state, POINT point, bool nearest) {
  if (state.item_height <= 0 || state.items.empty()) return -1;
  // Rows are counted from the top item, and a point above the client area gives top - 1. For
  // example, top 4, height 16 and y 40 give item 6.
  const int index = state.top + (point.y >= 0 ? point.y / state.item_height : -1);
  if (nearest) return std::clamp(index, 0, count(state) - 1);
  return valid(state, index) ? index : -1;
}

void show_item(HWND hwnd, ListBoxState& state, int index) {
  const int page = visible_items(hwnd, state);
  // Scrolls only as far as needed: up to the item, or far enough that it sits on the last visible
  // row.
  if (index < state.top) state.top = index;
  if (index >= state.top + page) state.top = index - page + 1;
  clamp_top(hwnd, state);
  update_scroll_bars(hwnd, state);
}

void list_changed(HWND hwnd, ListBoxState& state) {
  // The height is fixed first so that clamp_top and the scroll bars use the final client size.
  fit_integral_height(hwnd, state);
  clamp_top(hwnd, state);
  update_scroll_bars(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT list_box_mouse(HWND hwnd, ListBoxState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_LBUTTONDOWN: {
      RECT client{};
      GetClientRect(hwnd, &client);
      if (state.combo && !PtInRect(&client, point)) {
        // A press outside a combo's list closes it, passing FALSE where release passes TRUE.
        send_message(state.combo, kComboCloseUp, FALSE, 0);
        return 0;
      }
      press(hwnd, state, point);
      return 0;
    }
    case WM_MOUSEMOVE:
      drag(hwnd, state, point);
      return 0;
    case WM_LBUTTONUP:
      release(hwnd, state, point);
      return 0;
    case WM_LBUTTONDBLCLK:
      // In a combo's list a double click is handled as a press.
      if (state.combo) return list_box_mouse(hwnd, state, WM_LBUTTONDOWN, wparam, lparam);
      notify(hwnd, state, LBN_DBLCLK);
      return 0;
    case WM_MOUSEWHEEL:
      // Moves three rows per notch, with a positive delta scrolling toward the start. For example,
      // a delta of 120 lowers top by 3, and list_changed clamps the result.
      state.top -= 3 * static_cast<short>(HIWORD(wparam)) / WHEEL_DELTA;
      list_changed(hwnd, state);
      return 0;
    default:
      // For WM_CAPTURECHANGED, lparam is the window taking capture; losing it to another window
      // ends tracking.
      if (reinterpret_cast<HWND>(lparam) != hwnd) state.tracking = false;
      return 0;
  }
}

LRESULT list_box_key(HWND hwnd, ListBoxState& state, UINT message, WPARAM key) {
  int target = -1;
  if (parent_handles(hwnd, state, message, key, target)) return 0;
  if (target < 0 && message == WM_CHAR) {
    const char16_t letter = static_cast<char16_t>(key);
    // Control characters are ignored; any other character jumps to the item find_item matches for
    // it, searching from the caret.
    if (letter < 0x20) return 0;
    target = find_item(state, state.caret, std::u16string_view(&letter, 1), false);
  } else if (target < 0) {
    // Space toggles the caret item in multiple-selection lists and always reports LBN_SELCHANGE.
    if (key == VK_SPACE && selection_kind(control_style(hwnd)) == Selection::multiple && valid(state, state.caret)) {
      set_selected(state, state.caret, !is_selected(state, control_style(hwnd), state.caret));
      InvalidateRect(hwnd, nullptr, TRUE);
      notify(hwnd, state, LBN_SELCHANGE);
      return 0;
    }
    target = key_target(hwnd, state, key);
  }
  if (!valid(state, target)) return 0;
  // In multiple-selection lists keys move only the caret; selecting needs Space.
  if (selection_kind(control_style(hwnd)) == Selection::multiple) {
    state.caret = target;
    show_item(hwnd, state, target);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
  }
  user_select(hwnd, state, target, true);
  return 0;
}

LRESULT list_box_scroll(HWND hwnd, ListBoxState& state, UINT message, WPARAM wparam) {
  const int page = visible_items(hwnd, state);
  const bool vertical = message == WM_VSCROLL;
  int& position = vertical ? state.top : state.horizontal_offset;
  // Horizontal lines are 8 pixels and pages 64 pixels; vertical lines are one row and pages are
  // the visible rows.
  const int line = vertical ? 1 : 8;
  const int page_step = vertical ? page : 64;
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      position -= line;
      break;
    case SB_LINEDOWN:
      position += line;
      break;
    case SB_PAGEUP:
      position -= page_step;
      break;
    case SB_PAGEDOWN:
      position += page_step;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = HIWORD(wparam);
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      // Overshooting is allowed: list_changed clamps top, and the horizontal offset is clamped
      // just below.
      position = vertical ? count(state) : state.horizontal_extent;
      break;
    default:
      break;
  }
  if (!vertical) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Keeps the offset from passing the point where the end of the extent meets the client's right
    // edge.
    state.horizontal_offset =
        std::clamp(state.horizontal_offset, 0, std::max(0, state.horizontal_extent - client.right));
  }
  list_changed(hwnd, state);
  return 0;
}

}  // namespace vwin::user
