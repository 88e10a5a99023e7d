// The focus inside a dialog: moving it to a control (selecting an edit's text, as the dialog manager
// does), keeping it while the dialog is inactive, and the default push button that follows it: a push
// button with the focus shows as the default one, otherwise the dialog's default button does.
#pragma once

#include "winuser.h"

namespace vwin::user {

void focus_control(HWND dlg, HWND control);
void save_dialog_focus(HWND dlg);
void restore_dialog_focus(HWND dlg);
void set_default_button(HWND dlg, UINT id);
// Gives the default-button look to `focus` when it is a push button, else back to the default button.
void update_default_button(HWND dlg, HWND focus);

}  // namespace vwin::user
