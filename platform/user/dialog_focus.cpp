/*
 * Keeps a dialog's keyboard focus and its default-button look in step. The look is recomputed on
 * each change: shown_default finds the child currently answering DLGC_DEFPUSHBUTTON, and
 * show_as_default moves BM_SETSTYLE from it to the new button. focus_control and
 * set_default_button both end in update_default_button. save_dialog_focus and restore_dialog_focus
 * keep the last focused child in the dialog info so it can be brought back.
 */
#include "user/dialog_focus.h"

#include "user/dialog.h"
#include "user/messages.h"
#include "user/thread_queue.h"
#include "user/user_lock.h"
#include "user/window.h"

namespace vwin::user {
namespace {

LRESULT dialog_code(HWND control) {
  return send_message(control, WM_GETDLGCODE, 0, 0);
}

bool is_push_button(HWND control) {
  return dialog_code(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// The control of the dialog that currently shows the default-button look.
HWND shown_default(HWND dlg) {
  // Only the first child in Z order that answers DLGC_DEFPUSHBUTTON is returned.
  for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (dialog_code(child) & DLGC_DEFPUSHBUTTON) return child;
  return nullptr;
}

void show_as_default(HWND dlg, HWND button) {
  const HWND current = shown_default(dlg);
  if (current == button) return;
  if (current) send_message(current, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (button) send_message(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}  // namespace

void update_default_button(HWND dlg, HWND focus) {
  if (focus && IsChild(dlg, focus) && is_push_button(focus)) {
    show_as_default(dlg, focus);
    return;
  }
  const UINT id = dialog_info(dlg)->default_id;
  const HWND button = id ? GetDlgItem(dlg, static_cast<int>(id)) : nullptr;
  // When default_id names a control that is not a push button, the current look is left unchanged.
  if (button && !is_push_button(button)) return;
  show_as_default(dlg, button);
}

void set_default_button(HWND dlg, UINT id) {
  dialog_info(dlg)->default_id = id;
  const HWND focus = GetFocus();
  update_default_button(dlg, focus && IsChild(dlg, focus) && is_push_button(focus) ? focus : nullptr);
}

void focus_control(HWND dlg, HWND control) {
  if (dialog_code(control) & DLGC_HASSETSEL) send_message(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  update_default_button(dlg, control);
}

void save_dialog_focus(HWND dlg) {
  const HWND focus = GetFocus();
  if (focus && IsChild(dlg, focus)) dialog_info(dlg)->saved_focus = focus;
}

void restore_dialog_focus(HWND dlg) {
  // A minimized dialog does not take the focus back.
  if (IsIconic(dlg)) return;
  DialogInfo* info = dialog_info(dlg);
  HWND target = info->saved_focus;
  // Falls back to the first tab stop when the saved control is gone or is no longer a child of the
  // dialog.
  if (!target || !IsWindow(target) || !IsChild(dlg, target)) target = GetNextDlgTabItem(dlg, nullptr, FALSE);
  if (!target || !IsWindow(target)) return;
  info->saved_focus = target;
  SetFocus(target);
}

}  // namespace vwin::user
