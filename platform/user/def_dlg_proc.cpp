// DefDlgProc: the dialog procedure first; what it leaves is handled here (background, focus kept across
// activation, the default button, WM_NEXTDLGCTL, WM_CLOSE as Cancel) or by DefWindowProc.
#include <cstring>

#include "user/def_window_proc.h"
#include "user/dialog.h"
#include "user/dialog_focus.h"
#include "user/messages.h"
#include "user/thread_queue.h"
#include "user/user_lock.h"
#include "user/window.h"

namespace vwin::user {
namespace {

// Messages whose answer is the dialog procedure's return value rather than DWLP_MSGRESULT.
bool answers_directly(UINT message) {
  switch (message) {
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

// The brush is the dialog's own answer to WM_CTLCOLORDLG. A zero answer falls back to the default
// window procedure, which gives the 3D-face brush. Returns 1 so the background counts as erased.
LRESULT erase_background(HWND dlg, WPARAM wparam) {
  const HDC hdc = reinterpret_cast<HDC>(wparam);
  auto brush = reinterpret_cast<HBRUSH>(send_message(dlg, WM_CTLCOLORDLG, wparam, reinterpret_cast<LPARAM>(dlg)));
  if (!brush) brush = reinterpret_cast<HBRUSH>(default_window_proc(dlg, WM_CTLCOLORDLG, wparam, 0));
  RECT client{};
  GetClientRect(dlg, &client);
  FillRect(hdc, &client, brush);
  return 1;
}

// Only a font the dialog manager made (owns_font) is deleted. A font given by WM_SETFONT is not
// deleted; only its pointer is cleared.
void release_font(HWND dlg) {
  DialogInfo* info = dialog_info(dlg);
  if (info && info->owns_font && info->font) {
    DeleteObject(info->font);
    info->font = nullptr;
  }
  if (info) info->user_font = nullptr;
}

// Closing acts as pressing Cancel, unless a Cancel control exists and is disabled. The command is
// posted rather than sent, so the dialog handles it after the current message returns.
LRESULT on_close(HWND dlg) {
  const HWND cancel = GetDlgItem(dlg, IDCANCEL);
  if (!cancel || IsWindowEnabled(cancel))
    post_message(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel), Charset::unicode);
  return 0;
}

// A nonzero LOWORD(lparam) means wparam is the control to focus. Otherwise wparam gives the
// direction from the current focus: nonzero moves to the previous tab stop, zero to the next.
LRESULT on_next_control(HWND dlg, WPARAM wparam, LPARAM lparam) {
  HWND target = nullptr;
  if (LOWORD(lparam))
    target = reinterpret_cast<HWND>(wparam);
  else
    target = GetNextDlgTabItem(dlg, GetFocus(), wparam != 0);
  if (target && IsWindow(target)) focus_control(dlg, target);
  return 0;
}

// Focus is saved when the dialog is hidden or deactivated, and restored on activation or
// WM_SETFOCUS, so coming back to the dialog puts focus on the same control. DM_SETDEFID and
// DM_GETDEFID do nothing once the dialog has ended. DM_GETDEFID packs the id with DC_HASDEFID in
// the high word, so IDOK gives MAKELONG(IDOK, DC_HASDEFID).
LRESULT default_dialog(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
  DialogInfo* info = dialog_info(dlg);
  switch (message) {
    case WM_ERASEBKGND:
      return erase_background(dlg, wparam);
    case WM_NCDESTROY:
      release_font(dlg);
      return default_window_proc(dlg, message, wparam, lparam);
    case WM_SHOWWINDOW:
      if (!wparam) save_dialog_focus(dlg);
      return default_window_proc(dlg, message, wparam, lparam);
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE)
        restore_dialog_focus(dlg);
      else
        save_dialog_focus(dlg);
      return 0;
    case WM_SETFOCUS:
      restore_dialog_focus(dlg);
      return 0;
    case DM_SETDEFID:
      if (!info->ended) set_default_button(dlg, static_cast<UINT>(wparam));
      return TRUE;
    case DM_GETDEFID:
      if (info->ended || !info->default_id) return 0;
      return MAKELONG(info->default_id, DC_HASDEFID);
    case WM_NEXTDLGCTL:
      return on_next_control(dlg, wparam, lparam);
    case WM_SETFONT:
      info->user_font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) InvalidateRect(dlg, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      // A font set by WM_SETFONT wins over the dialog's own font.
      return reinterpret_cast<LRESULT>(info->user_font ? info->user_font : info->font);
    case WM_CLOSE:
      return on_close(dlg);
    case WM_NOTIFYFORMAT:
      return IsWindowUnicode(dlg) ? NFR_UNICODE : NFR_ANSI;
    default:
      return default_window_proc(dlg, message, wparam, lparam);
  }
}

// DWLP_MSGRESULT is an offset into the window's extra bytes. The write is skipped when the class
// reserved too few of them; message_result then reads 0.
void set_message_result(HWND dlg, LRESULT value) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(dlg);
  if (window && window->extra.size() >= DWLP_MSGRESULT + sizeof(LRESULT))
    std::memcpy(window->extra.data() + DWLP_MSGRESULT, &value, sizeof(value));
}

LRESULT message_result(HWND dlg) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(dlg);
  LRESULT value = 0;
  if (window && window->extra.size() >= DWLP_MSGRESULT + sizeof(LRESULT))
    std::memcpy(&value, window->extra.data() + DWLP_MSGRESULT, sizeof(value));
  return value;
}

}  // namespace

// DWLP_MSGRESULT is zeroed before each call, so a result left from an earlier message is never
// returned. If the dialog procedure destroyed the dialog, its return value is passed back without
// touching the window. For the direct-answer messages that return value is the answer, and
// WM_INITDIALOG returns it even when it is zero. For other messages a nonzero return means
// handled, and the answer is read from DWLP_MSGRESULT; zero falls through to default_dialog.
LRESULT dialog_window_proc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
  ProcRef proc;
  if (DialogInfo* info = dialog_info(dlg)) proc = info->dialog_proc;
  set_message_result(dlg, 0);
  const LRESULT handled = proc.proc ? call_proc(proc, dlg, message, wparam, lparam, Charset::unicode) : 0;
  if (!IsWindow(dlg)) return handled;
  if (answers_directly(message) && (handled || message == WM_INITDIALOG)) return handled;
  if (handled) return message_result(dlg);
  return default_dialog(dlg, message, wparam, lparam);
}

}  // namespace vwin::user

using vwin::user::Charset;
using vwin::user::ProcRef;

namespace {

LRESULT CALLBACK dialog_proc_w(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return vwin::user::dialog_window_proc(hwnd, message, wparam, lparam);
}

}  // namespace

extern "C" {

LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return vwin::user::dialog_window_proc(hDlg, Msg, wParam, lParam);
}

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // The ANSI entry does not call dialog_window_proc directly. It goes through call_proc with the
  // Unicode wrapper and the caller's ANSI charset.
  return vwin::user::call_proc(ProcRef{dialog_proc_w, Charset::unicode}, hDlg, Msg, wParam, lParam, Charset::ansi);
}

}  // extern "C"
