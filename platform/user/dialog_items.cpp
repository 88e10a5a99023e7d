// Helpers for the controls of a dialog: GetDlgItem, GetDlgCtrlID, item texts and numbers, check and
// radio buttons, SendDlgItemMessage.
#include <climits>
#include <cstdlib>
#include <string>

#include "base/base.h"
#include "errhandlingapi.h"
#include "user/messages.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_text.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// Searches only the dialog's direct children, in the order of its children list, and returns the
// first whose id matches as an int.
HWND item_of(HWND dlg, int id) {
  WindowPtr dialog = get_window(dlg);
  if (!dialog) return nullptr;
  UserLock lock(user_mutex());
  for (HWND child : dialog->children) {
    WindowPtr window = find_window(child);
    if (window && static_cast<int>(window->id) == id) return child;
  }
  // Only the not-found case sets ERROR_CONTROL_ID_NOT_FOUND; an invalid dialog handle returns
  // nullptr without setting it.
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

// The number at the start of a text, after leading blanks; the rest must be blanks.
bool parse_int(const std::u16string& text, bool is_signed, long long& value) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  bool negative = false;
  // A sign is accepted only when parsing signed, so "-5" fails as unsigned.
  if (is_signed && at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  const std::size_t digits_start = at;
  value = 0;
  while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
    value = value * 10 + (text[at++] - u'0');
    // Stops as soon as the value passes 0xFFFFFFFF, so the long long never overflows.
    if (value > 0xFFFFFFFFLL) return false;
  }
  if (at == digits_start) return false;
  while (at < text.size() && text[at] == u' ') ++at;
  if (at != text.size()) return false;
  if (negative) value = -value;
  // In signed mode "-2147483648" passes and "2147483648" fails; unsigned mode accepts 0 through
  // 4294967295.
  return is_signed ? value >= INT_MIN && value <= INT_MAX : value <= 0xFFFFFFFFLL;
}

}  // namespace
}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  return item_of(hDlg, nIDDlgItem);
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  WindowPtr window = get_window(hWnd);
  if (!window) return 0;
  UserLock lock(user_mutex());
  // Windows without WS_CHILD report 0, whatever id they hold.
  return (window->style & WS_CHILD) ? static_cast<int>(window->id) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  const HWND item = item_of(hDlg, nIDDlgItem);
  return item ? SetWindowTextA(item, lpString) : FALSE;
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  const HWND item = item_of(hDlg, nIDDlgItem);
  return item ? SetWindowTextW(item, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  const HWND item = item_of(hDlg, nIDDlgItem);
  if (!item) {
    // The caller's buffer is left empty when the item does not exist.
    if (lpString && cchMax > 0) lpString[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, lpString, cchMax));
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  const HWND item = item_of(hDlg, nIDDlgItem);
  if (!item) {
    if (lpString && cchMax > 0) lpString[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, lpString, cchMax));
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // In signed mode the bits are reinterpreted, so 0xFFFFFFFF is written as "-1".
  const std::string text =
      bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(static_cast<unsigned>(uValue));
  return SetDlgItemTextW(hDlg, nIDDlgItem, vwin::to_utf16(text).c_str());
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Set to FALSE first so that every early return leaves it FALSE.
  if (lpTranslated) *lpTranslated = FALSE;
  const HWND item = item_of(hDlg, nIDDlgItem);
  if (!item) return 0;
  long long value = 0;
  if (!parse_int(window_text(item), bSigned, value)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  // A negative signed result is returned as its two's-complement bits, so -1 comes back as
  // 0xFFFFFFFF.
  return static_cast<UINT>(value);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  const HWND item = item_of(hDlg, nIDButton);
  if (!item) return FALSE;
  // Returns TRUE whatever the button answers.
  send_message(item, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  const HWND item = item_of(hDlg, nIDButton);
  return item ? static_cast<UINT>(send_message(item, BM_GETCHECK, 0, 0)) : 0;
}

// Checks one button and clears every other control of the dialog whose id lies in the range.
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  WindowPtr dialog = get_window(hDlg);
  if (!dialog) return FALSE;
  std::vector<HWND> children;
  {
    UserLock lock(user_mutex());
    // The child list is copied under the lock, and the messages are sent after the lock is
    // released, so the buttons' handlers do not run while it is held.
    children = dialog->children;
  }
  for (HWND child : children) {
    const int id = GetDlgCtrlID(child);
    if (id < nIDFirstButton || id > nIDLastButton) continue;
    send_message(child, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const HWND item = item_of(hDlg, nIDDlgItem);
  // The charset tells send_message which form the caller's wParam and lParam are in.
  return item ? send_message(item, Msg, wParam, lParam, Charset::ansi) : 0;
}

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const HWND item = item_of(hDlg, nIDDlgItem);
  return item ? send_message(item, Msg, wParam, lParam, Charset::unicode) : 0;
}

}  // extern "C"
