// Dropping and closing a combo box's list, keeping the field, edit and list laid out, and the keys that
// work the list (F4 and Alt+arrows drop it; arrows move the selection; Enter and Escape close it).
#include <algorithm>

#include "user/combo_box_state.h"
#include "user/control.h"
#include "user/messages.h"
#include "user/metrics.h"
#include "user/window_text.h"

namespace vwin::user {
namespace {

// Worked example: item 16, 3 items, total 200, field 24 gives wanted 176, capped at 3*16+2 = 50;
// with no items it is never below one item row, 18.
int list_height(const ComboState& state) {
  const auto count = static_cast<int>(send_message(state.list, LB_GETCOUNT, 0, 0));
  const auto item = static_cast<int>(send_message(state.list, LB_GETITEMHEIGHT, 0, 0));
  const int wanted = std::max(state.total_height - state.field_height, item + 2);
  return std::max(item + 2, std::min(wanted, count * item + 2));
}

bool alt_down() {
  // GetKeyState sets the high bit while the key is held.
  return GetKeyState(VK_MENU) & 0x8000;
}

}  // namespace

ComboKind combo_kind(HWND hwnd) {
  // The low two style bits pick the kind; any value other than CBS_SIMPLE or CBS_DROPDOWN, zero
  // included, gives a drop-down list.
  switch (control_style(hwnd) & 3) {
    case CBS_SIMPLE:
      return ComboKind::simple;
    case CBS_DROPDOWN:
      return ComboKind::drop_down;
    default:
      return ComboKind::drop_down_list;
  }
}

RECT combo_button_rect(HWND hwnd, const ComboState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Simple combos have no button; the empty rect never contains a click point.
  if (combo_kind(hwnd) == ComboKind::simple) return RECT{};
  // Client right 120 with a 17-pixel scroll width gives x 101..118, inset 2 from the top, the
  // right and the field's bottom.
  return RECT{client.right - 2 - system_metric(SM_CXVSCROLL), 2, client.right - 2, state.field_height - 2};
}

void layout_combo(HWND hwnd, ComboState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const RECT button = combo_button_rect(hwnd, state);
  // The edit ends one pixel before the button, or 3 pixels from the right edge when there is no
  // button.
  const int right = combo_kind(hwnd) == ComboKind::simple ? client.right - 3 : button.left - 1;
  if (state.edit)
    SetWindowPos(state.edit, nullptr, 3, 3, std::max(0, right - 3), std::max(0, state.field_height - 6),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // A simple combo's list fills the client area under the field; max(0, ...) avoids negative sizes
  // when the window is smaller.
  if (combo_kind(hwnd) == ComboKind::simple && state.list)
    SetWindowPos(state.list, nullptr, 0, state.field_height, client.right,
                 std::max(0, static_cast<int>(client.bottom) - state.field_height), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::u16string selected_text(const ComboState& state) {
  const auto index = static_cast<WPARAM>(send_message(state.list, LB_GETCURSEL, 0, 0));
  if (static_cast<int>(index) < 0) return {};
  const auto length = send_message(state.list, LB_GETTEXTLEN, index, 0);
  if (length <= 0) return {};
  // One extra element holds the terminator the list writes after the text.
  std::vector<WCHAR> buffer(static_cast<std::size_t>(length) + 1, 0);
  send_message(state.list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
  return std::u16string(buffer.data(), static_cast<std::size_t>(length));
}

void set_edit_text(ComboState& state, std::u16string_view text) {
  if (!state.edit) return;
  // Copied into a std::u16string because WM_SETTEXT needs a terminated string and a string_view
  // may not end in one.
  const std::u16string value(text);
  state.quiet_edit = true;
  send_message(state.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
  // With the focus, the whole new text is selected, as when the edit gains the focus.
  if (state.focused) send_message(state.edit, EM_SETSEL, 0, -1);
  state.quiet_edit = false;
}

void selection_shown(HWND hwnd, ComboState& state, bool notify) {
  const auto index = static_cast<int>(send_message(state.list, LB_GETCURSEL, 0, 0));
  // With no selection the edit keeps its text; callers that need it cleared do that themselves.
  if (state.edit && index >= 0) set_edit_text(state, selected_text(state));
  InvalidateRect(hwnd, nullptr, TRUE);
  const bool changed = index != state.last_selection;
  state.last_selection = index;
  if (notify && changed) notify_parent(hwnd, CBN_SELCHANGE);
}

void drop_down(HWND hwnd, ComboState& state) {
  if (state.dropped || combo_kind(hwnd) == ComboKind::simple) return;
  // CBN_DROPDOWN goes out before the list is filled in from the edit, so the parent can still
  // change the items.
  notify_parent(hwnd, CBN_DROPDOWN);
  if (state.edit) {
    const std::u16string text = window_text(state.edit);
    auto found =
        send_message(state.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    // No exact match falls back to the first item starting with the typed text; if that also
    // fails, -1 clears the list's selection.
    if (found < 0)
      found = send_message(state.list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    send_message(state.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
  }
  // Remembered so a cancelled close can restore it.
  state.selection_at_drop = static_cast<int>(send_message(state.list, LB_GETCURSEL, 0, 0));
  RECT field{};
  GetWindowRect(hwnd, &field);
  const int width = std::max<int>(state.dropped_width, field.right - field.left);
  // Window rectangles are in screen coordinates, placing the popup list right under the field and
  // at least as wide.
  SetWindowPos(state.list, HWND_TOP, field.left, field.bottom, width, list_height(state),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  state.dropped = true;
  // Capture on the list sends it the mouse even when clicks fall outside it.
  SetCapture(state.list);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void close_up(HWND hwnd, ComboState& state, bool take_selection) {
  if (!state.dropped) return;
  // dropped is cleared first, so a nested call during the notifications returns early.
  state.dropped = false;
  state.button_pressed = false;
  if (GetCapture() == state.list) ReleaseCapture();
  // A cancel puts back the selection from the drop time.
  if (!take_selection) send_message(state.list, LB_SETCURSEL, static_cast<WPARAM>(state.selection_at_drop), 0);
  // The parent hears SELENDOK or SELENDCANCEL while the list is still shown, CBN_CLOSEUP after it
  // is hidden.
  notify_parent(hwnd, take_selection ? CBN_SELENDOK : CBN_SELENDCANCEL);
  ShowWindow(state.list, SW_HIDE);
  notify_parent(hwnd, CBN_CLOSEUP);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT combo_key(HWND hwnd, ComboState& state, UINT message, WPARAM key, LPARAM lparam) {
  const bool toggle = (message == WM_KEYDOWN && key == VK_F4) ||
                      (message == WM_SYSKEYDOWN && (key == VK_DOWN || key == VK_UP) && alt_down());
  if (toggle) {
    if (state.dropped)
      close_up(hwnd, state, true);
    else
      drop_down(hwnd, state);
    return 0;
  }
  if (message != WM_KEYDOWN) return 0;
  if (state.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
    close_up(hwnd, state, key == VK_RETURN);
    return 0;
  }
  // With the extended UI, Down on a closed list drops it instead of moving the selection.
  if (state.extended_ui && !state.dropped && key == VK_DOWN) {
    drop_down(hwnd, state);
    return 0;
  }
  if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
      (!state.edit && (key == VK_HOME || key == VK_END))) {
    send_message(state.list, WM_KEYDOWN, key, lparam);
  }
  return 0;
}

LRESULT CALLBACK combo_edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND combo = control_parent(hwnd);
  auto control = control_of<ComboState>(combo);
  if (!control) return DefWindowProcW(hwnd, message, wparam, lparam);
  // Only keys that drive the list are taken from the edit; Enter and Escape only while it is
  // dropped.
  const bool combo_key_press =
      (message == WM_KEYDOWN && (wparam == VK_F4 || wparam == VK_UP || wparam == VK_DOWN ||
                                 (control->dropped && (wparam == VK_RETURN || wparam == VK_ESCAPE)))) ||
      (message == WM_SYSKEYDOWN && (wparam == VK_UP || wparam == VK_DOWN));
  if (combo_key_press) return combo_key(combo, *control, message, wparam, lparam);
  // Every other message runs the edit's previous procedure.
  return CallWindowProcW(control->edit_previous, hwnd, message, wparam, lparam);
}

}  // namespace vwin::user
