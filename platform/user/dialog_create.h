// Dialogs from templates, modeless or run modally.
#pragma once

#include "user/window_proc.h"
#include "winuser.h"

namespace vwin::user {

HWND create_dialog(HINSTANCE instance, const void* template_data, HWND owner, const ProcRef& dialog_proc, LPARAM param);
// The modal loop: the owner disabled, the dialog shown when the queue first runs dry, WM_ENTERIDLE to
// the owner whenever it does, IsDialogMessage for every message, until EndDialog.
INT_PTR run_modal_dialog(HWND dlg, HWND owner);

}  // namespace vwin::user
