// The state of a ComboBox control: its list (a popup ComboLBox for drop-down styles, a child list for
// CBS_SIMPLE), its edit (CBS_DROPDOWN and CBS_SIMPLE), the drop-down state and the field's geometry;
// and the operations shared by its message handling, dropping and painting.
#pragma once

#include "user/window.h"
#include "winuser.h"

namespace vwin::user {

constexpr int kComboListId = 1000;
constexpr int kComboEditId = 1001;

struct ComboState : ControlState {
  HWND list = nullptr;
  HWND edit = nullptr;
  WNDPROC edit_previous = nullptr;
  bool dropped = false;
  bool focused = false;
  bool button_pressed = false;
  bool extended_ui = false;
  bool quiet_edit = false;  // the combo itself sets the edit's text: no CBN_EDIT* notifications
  int total_height = 0;     // the height the combo was created with, list included
  int field_height = 0;
  int dropped_width = 0;
  int selection_at_drop = -1;
  int last_selection = -1;
  HFONT font = nullptr;
};

enum class ComboKind { simple, drop_down, drop_down_list };
ComboKind combo_kind(HWND hwnd);

RECT combo_button_rect(HWND hwnd, const ComboState& state);
void layout_combo(HWND hwnd, ComboState& state);
void drop_down(HWND hwnd, ComboState& state);
void close_up(HWND hwnd, ComboState& state, bool take_selection);
// The list's selection shown in the edit or the field; CBN_SELCHANGE when `notify` and it changed.
void selection_shown(HWND hwnd, ComboState& state, bool notify);
void set_edit_text(ComboState& state, std::u16string_view text);
std::u16string selected_text(const ComboState& state);
LRESULT combo_key(HWND hwnd, ComboState& state, UINT message, WPARAM key, LPARAM lparam);
LRESULT CALLBACK combo_edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void paint_combo(HWND hwnd, const ComboState& state, HDC hdc, const RECT& client);

}  // namespace vwin::user
