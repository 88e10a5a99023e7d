/*
 * Per-window dialog state is a DialogInfo owned by the Window through a unique_ptr and created on
 * first use. dialog_info and set_dialog_proc create it, while is_dialog_window and dialog_proc_ref
 * only read it, so a window counts as a dialog once either creator has run on it.
 */
#include "user/dialog.h"
#include "user/user_lock.h"

namespace vwin::user {

DialogInfo* dialog_info(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window) return nullptr;
  if (!window->dialog) window->dialog = std::make_unique<DialogInfo>();
  return window->dialog.get();
}

bool is_dialog_window(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window && window->dialog;
}

ProcRef dialog_proc_ref(const Window& window) {
  return window.dialog ? window.dialog->dialog_proc : ProcRef{};
}

void set_dialog_proc(Window& window, const ProcRef& proc) {
  if (!window.dialog) window.dialog = std::make_unique<DialogInfo>();
  window.dialog->dialog_proc = proc;
}

HWND owning_dialog(HWND control) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(control);
  // Returns the direct parent, whether or not that parent is a dialog.
  return window ? window->parent : nullptr;
}

}  // namespace vwin::user
