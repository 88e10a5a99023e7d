// What the common controls share: WM_NOTIFY to the parent, and their window procedures.
#pragma once

#include <string>

#include "commctrl.h"
#include "winuser.h"

namespace vwin::comctl {

// Fills the header (this control, its id, the code) and sends WM_NOTIFY to the parent.
LRESULT notify_parent(HWND control, UINT code, NMHDR* header);
LRESULT notify_parent(HWND control, UINT code);

// Copies `text` into a caller's buffer of `capacity` characters, cut and terminated.
void copy_text(std::u16string_view text, LPWSTR buffer, int capacity);

LRESULT CALLBACK tab_control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK trackbar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK up_down_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK progress_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK list_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK tooltip_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK tree_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ip_address_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace vwin::comctl
