// DialogBoxParam, DialogBoxIndirectParam, CreateDialogParam, CreateDialogIndirectParam, EndDialog.
#include "errhandlingapi.h"
#include "user/dialog.h"
#include "user/dialog_create.h"
#include "user/messages.h"
#include "user/resource_table.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_pos.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// True when the window no longer exists or EndDialog has set its ended flag, so the modal loop
// stops in either case. A window with no dialog info counts as still running. The lookup holds the
// user lock.
bool dialog_ended(HWND dlg) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(dlg);
  return !window || (window->dialog && window->dialog->ended);
}

// Returns the owner's top-level root only if that root is currently enabled, and nullptr
// otherwise. The modal loop therefore disables and later re-enables only a root it found enabled,
// and leaves an already disabled owner as it was.
HWND enabled_owner_root(HWND owner) {
  if (!owner) return nullptr;
  const HWND root = root_of(owner);
  return root && IsWindowEnabled(root) ? root : nullptr;
}

template <typename Char>
const void* dialog_resource(HINSTANCE instance, const Char* name) {
  // Looks the template up in the module's resource table under a fixed type id, with the name or
  // integer id converted by resource_id_of. Yields nullptr when there is no such entry, which box
  // and modeless turn into their failure results.
  const ResourceEntry* entry = find_resource_entry(instance, ResourceId{5, {}}, resource_id_of(name));
  return entry ? entry->data : nullptr;
}

// Returns 0 when an owner is given but is not a live window, and -1 when there is no template or
// creation fails. Otherwise it returns what run_modal_dialog returns, which is the result passed
// to EndDialog.
INT_PTR box(HINSTANCE instance, const void* data, HWND owner, DLGPROC proc, LPARAM param, Charset charset) {
  if (owner && !get_window(owner)) return 0;
  if (!data) return -1;
  // The DLGPROC is kept as a window procedure paired with the caller's charset; create_dialog uses
  // that charset to choose between the ANSI and Unicode default dialog procedures.
  const ProcRef dialog_proc{reinterpret_cast<WNDPROC>(proc), charset};
  const HWND dlg = create_dialog(instance, data, owner, dialog_proc, param);
  if (!dlg) return -1;
  return run_modal_dialog(dlg, owner);
}

// The modeless path has no owner check of its own (create_dialog does it) and runs no loop; the
// caller gets the dialog handle, or nullptr on a missing template or failed creation.
HWND modeless(HINSTANCE instance, const void* data, HWND owner, DLGPROC proc, LPARAM param, Charset charset) {
  if (!data) return nullptr;
  return create_dialog(instance, data, owner, ProcRef{reinterpret_cast<WNDPROC>(proc), charset}, param);
}

}  // namespace

INT_PTR run_modal_dialog(HWND dlg, HWND owner) {
  // The remembered root is the only window re-enabled after the loop, so an owner that was already
  // disabled stays disabled.
  const HWND disabled_owner = enabled_owner_root(owner);
  if (disabled_owner) EnableWindow(disabled_owner, FALSE);
  // DS_NOIDLEMSG is read once, before the loop; when it is set the owner never receives
  // WM_ENTERIDLE.
  const bool idle_messages = !(GetWindowLongW(dlg, GWL_STYLE) & DS_NOIDLEMSG);
  bool show_pending = true;
  MSG msg{};
  while (!dialog_ended(dlg)) {
    // A non-blocking peek comes first so the loop can detect the moment the queue is empty, show
    // the dialog then, and only afterwards block.
    if (!peek_message(&msg, nullptr, 0, 0, PM_REMOVE, Charset::unicode)) {
      if (show_pending) {
        show_pending = false;
        // Skipped when the dialog is already visible, for example because the template had
        // WS_VISIBLE or the dialog procedure showed it during WM_INITDIALOG.
        if (!(GetWindowLongW(dlg, GWL_STYLE) & WS_VISIBLE)) ShowWindow(dlg, SW_SHOWNORMAL);
        // Goes back to peeking instead of blocking right after showing the dialog.
        continue;
      }
      // The owner's WM_ENTERIDLE handler can end the dialog, so the flag is checked again before
      // blocking in get_message.
      if (owner && idle_messages) send_message(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
      if (dialog_ended(dlg)) break;
      // A false return means WM_QUIT was taken from the queue. It is posted again with the same
      // exit code so the enclosing loop still sees it, and the dialog closes with whatever result
      // it holds (0 if EndDialog never ran).
      if (!get_message(&msg, nullptr, 0, 0, Charset::unicode)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
    }
    // EndDialog may have run while the previous message was being handled; this check keeps the
    // loop from routing one more message to an ended dialog.
    if (dialog_ended(dlg)) break;
    if (!IsDialogMessageW(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Read under the lock; the result is 0 when the window is already gone or never received dialog
  // info.
  INT_PTR result = 0;
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(dlg);
    if (window && window->dialog) result = window->dialog->result;
  }
  // The owner is re-enabled before the dialog is destroyed. It is checked with IsWindow because it
  // may have been destroyed while the loop ran.
  if (disabled_owner && IsWindow(disabled_owner)) EnableWindow(disabled_owner, TRUE);
  // The dialog may already have been destroyed, for example by its own procedure.
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return result;
}

}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

// The A and W forms of each entry point differ only in how the template name is read and in the
// charset recorded for the dialog procedure.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  return box(hInstance, dialog_resource(hInstance, lpTemplateName), hWndParent, lpDialogFunc, dwInitParam,
             Charset::ansi);
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  return box(hInstance, dialog_resource(hInstance, lpTemplateName), hWndParent, lpDialogFunc, dwInitParam,
             Charset::unicode);
}

// The indirect forms take the template from memory and do no resource lookup; a null template
// gives -1.
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return box(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam, Charset::ansi);
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return box(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam, Charset::unicode);
}

// The CreateDialog forms create the dialog and return at once, with no loop and no owner
// disabling.
HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  return modeless(hInstance, dialog_resource(hInstance, lpTemplateName), hWndParent, lpDialogFunc, dwInitParam,
                  Charset::ansi);
}

HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  return modeless(hInstance, dialog_resource(hInstance, lpTemplateName), hWndParent, lpDialogFunc, dwInitParam,
                  Charset::unicode);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return modeless(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam, Charset::ansi);
}

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return modeless(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam, Charset::unicode);
}

// Marks the dialog ended with its result, gives the owner back its input and hides the dialog; the
// modal loop then destroys it.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  // dialog_info creates dialog info for a window that has none, so only a handle that is not a
  // live window is refused here.
  if (!get_window(hDlg)) return FALSE;
  DialogInfo* info = dialog_info(hDlg);
  HWND owner = nullptr;
  {
    UserLock lock(user_mutex());
    // The flag and the result are written together under the lock, so dialog_ended and the result
    // read after the loop see a consistent pair.
    info->ended = true;
    info->result = nResult;
    owner = find_window(hDlg)->owner;
  }
  // The owner's root is enabled before the dialog is hidden, rather than after the modal loop
  // exits.
  if (owner) EnableWindow(root_of(owner), TRUE);
  set_window_pos(hDlg, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  // The posted WM_NULL wakes a modal loop blocked in get_message so it notices the ended flag and
  // leaves.
  post_message(hDlg, WM_NULL, 0, 0, Charset::unicode);
  return TRUE;
}

}  // extern "C"
