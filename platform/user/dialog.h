// What the dialog manager keeps for a dialog: its procedure, its font and base units, the control that
// had the focus when the dialog was deactivated, the default button, and the end of a modal dialog.
#pragma once

#include "user/window.h"
#include "user/window_proc.h"

namespace vwin::user {

struct DialogInfo {
  ProcRef dialog_proc;
  HFONT font = nullptr;
  bool owns_font = false;
  HFONT user_font = nullptr;  // set later by WM_SETFONT; WM_GETFONT answers it
  int base_x = 0;             // dialog base units: average character width
  int base_y = 0;             // and character height of the dialog's font
  HWND saved_focus = nullptr;
  UINT default_id = IDOK;
  bool ended = false;
  INT_PTR result = 0;
};

// The dialog information of a window (made on first use for a window of the dialog class).
DialogInfo* dialog_info(HWND hwnd);
// Whether the window is a dialog (has dialog information), without making any.
bool is_dialog_window(HWND hwnd);
ProcRef dialog_proc_ref(const Window& window);
void set_dialog_proc(Window& window, const ProcRef& proc);
// The dialog a control belongs to: its parent.
HWND owning_dialog(HWND control);

}  // namespace vwin::user
