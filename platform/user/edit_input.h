// Edit control input: typed characters, keys, the mouse, the clipboard, and what follows a change.
#pragma once

#include "user/edit_state.h"

namespace vwin::user {

// After the text changed: scroll to the caret, repaint, EN_UPDATE and EN_CHANGE to the parent.
void text_changed(HWND hwnd, EditState& state);
void selection_moved(HWND hwnd, EditState& state);
void update_edit_scroll_bar(HWND hwnd, EditState& state);

void edit_cut(HWND hwnd, EditState& state);
void edit_copy(const EditState& state);
void edit_paste(HWND hwnd, EditState& state);
void edit_clear(HWND hwnd, EditState& state);
bool clipboard_has_text();
// The edit's own shortcut menu (WM_CONTEXTMENU the program leaves to the edit).
LRESULT edit_context_menu(HWND hwnd, const EditState& state, LPARAM lparam);

LRESULT edit_char(HWND hwnd, EditState& state, WPARAM wparam);
LRESULT edit_key(HWND hwnd, EditState& state, WPARAM key);
LRESULT edit_mouse(HWND hwnd, EditState& state, UINT message, LPARAM lparam);

}  // namespace vwin::user
