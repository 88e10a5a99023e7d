// GetWindowLongPtr / SetWindowLongPtr: the window procedure (as a proc handle for a caller of the other
// character set), instance, owner, id, styles (with WM_STYLECHANGING and WM_STYLECHANGED), user data,
// the extra bytes of the class, and the dialog procedure of dialogs. Also window properties.
#include <cstring>

#include "base/base.h"
#include "errhandlingapi.h"
#include "user/dialog.h"
#include "user/messages.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// The LONG_PTR slot at index must lie wholly inside the extra bytes. On a 64-bit build with 8
// extra bytes only index 0 passes, and index 4 fails because 4 + 8 > 8. Negative indices fail
// here; the named negative indices are handled by the switches before this check.
bool extra_in_range(const Window& window, int index) {
  return index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= window.extra.size();
}

// Only dialogs treat DWLP_DLGPROC as the dialog procedure; for any other window that offset is an
// ordinary extra-bytes slot.
bool is_dialog_proc_slot(const Window& window, int index) {
  return window.dialog && index == DWLP_DLGPROC;
}

// memcpy reads the slot without needing the offset to be aligned for LONG_PTR.
LONG_PTR read_extra(const Window& window, int index) {
  LONG_PTR value = 0;
  std::memcpy(&value, window.extra.data() + index, sizeof(value));
  return value;
}

// Unaligned write, matching read_extra; the caller checks the range first.
void write_extra(Window& window, int index, LONG_PTR value) {
  std::memcpy(window.extra.data() + index, &value, sizeof(value));
}

// Named negative indices are served from Window fields, and any other index is an offset into the
// extra bytes. An unknown window gives 0 without a last error being set here.
LONG_PTR get_long(HWND hwnd, int index, Charset charset) {
  WindowPtr window = get_window(hwnd);
  if (!window) return 0;
  UserLock lock(user_mutex());
  switch (index) {
    // The stored procedure is turned into the value a caller of this charset should see, which
    // proc_value_for decides and which may be a proc handle rather than the raw pointer.
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(
          proc_value_for(ProcRef{window->proc, window->proc_unicode ? Charset::unicode : Charset::ansi}, charset));
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      // A child reports its parent, and any other window reports its owner.
      return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
    case GWLP_ID:
      return static_cast<LONG_PTR>(window->id);
    case GWL_STYLE:
      // Narrowed to LONG first so the 32-bit style is sign-extended: a style containing WS_POPUP
      // (0x80000000) comes back negative.
      return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(window->ex_style));
    case GWLP_USERDATA:
      return window->user_data;
    default:
      break;
  }
  if (!extra_in_range(*window, index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // The dialog slot holds the dialog procedure, converted for the caller's charset in the same way
  // as GWLP_WNDPROC.
  if (is_dialog_proc_slot(*window, index))
    return reinterpret_cast<LONG_PTR>(proc_value_for(dialog_proc_ref(*window), charset));
  return read_extra(*window, index);
}

// GWL_STYLE and GWL_EXSTYLE tell the window before and after the change.
LONG_PTR set_style(HWND hwnd, int index, LONG_PTR value) {
  STYLESTRUCT change{};
  {
    // Each locked scope ends before a message is sent, so the WM_STYLECHANGING and WM_STYLECHANGED
    // handlers run with the user mutex released.
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    change.styleOld = index == GWL_STYLE ? window->style : window->ex_style;
  }
  change.styleNew = static_cast<DWORD>(value);
  // The handler gets a pointer to change and may rewrite styleNew; whatever it leaves there is the
  // style that gets stored.
  send_message(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  {
    UserLock lock(user_mutex());
    // The window is looked up again because it may have been destroyed while the message was
    // handled; in that case nothing is written and 0 is returned.
    WindowPtr window = find_window(hwnd);
    if (!window) return 0;
    (index == GWL_STYLE ? window->style : window->ex_style) = change.styleNew;
  }
  // Sends the same structure, holding the old style and the style actually applied.
  send_message(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  // The old style is returned narrowed to LONG and sign-extended, as get_long does.
  return static_cast<LONG_PTR>(static_cast<LONG>(change.styleOld));
}

// The old procedure is described in the caller's charset before it is replaced, so a caller
// swapping in its own procedure gets back a value it can pass to CallWindowProc.
LONG_PTR set_proc(Window& window, LONG_PTR value, Charset charset) {
  const ProcRef old{window.proc, window.proc_unicode ? Charset::unicode : Charset::ansi};
  // proc_from_value turns a proc handle back into a procedure and its charset, and the window
  // records whichever charset the new procedure uses.
  const ProcRef replacement = proc_from_value(reinterpret_cast<WNDPROC>(value), charset);
  window.proc = replacement.proc;
  window.proc_unicode = is_unicode(replacement.charset);
  return reinterpret_cast<LONG_PTR>(proc_value_for(old, charset));
}

LONG_PTR set_long(HWND hwnd, int index, LONG_PTR value, Charset charset) {
  WindowPtr window = get_window(hwnd);
  if (!window) return 0;
  // Styles go through set_style, which locks for itself and sends messages, so this branch comes
  // before the lock below is taken.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) return set_style(hwnd, index, value);
  UserLock lock(user_mutex());
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      return set_proc(*window, value, charset);
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(window->instance);
      window->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      // The old owner is returned even for a child, but a child's owner is not changed and its
      // parent is not touched either.
      old = reinterpret_cast<LONG_PTR>(window->owner);
      if (!(window->style & WS_CHILD)) window->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID:
      old = static_cast<LONG_PTR>(window->id);
      window->id = static_cast<UINT_PTR>(value);
      return old;
    case GWLP_USERDATA:
      old = window->user_data;
      window->user_data = value;
      return old;
    default:
      break;
  }
  // An out-of-range offset sets ERROR_INVALID_INDEX and changes nothing.
  if (!extra_in_range(*window, index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // For dialogs, the DWLP_DLGPROC slot is changed through set_dialog_proc instead of being written
  // as raw bytes.
  if (is_dialog_proc_slot(*window, index)) {
    old = reinterpret_cast<LONG_PTR>(proc_value_for(dialog_proc_ref(*window), charset));
    set_dialog_proc(*window, proc_from_value(reinterpret_cast<WNDPROC>(value), charset));
    return old;
  }
  // Any other in-range offset is a raw slot, and its old value is read before the new one is
  // written.
  old = read_extra(*window, index);
  write_extra(*window, index, value);
  return old;
}

// Integer names become "#" followed by the decimal number, so atom 5 and the string "#5" share one
// key. String names are widened, with ANSI ones going through ansi_to_wide, so A and W callers
// reach the same property.
std::u16string prop_key(const void* name, Charset charset) {
  if (IS_INTRESOURCE(name)) return u"#" + to_utf16(std::to_string(reinterpret_cast<ULONG_PTR>(name)));
  return is_unicode(charset) ? std::u16string(wview(static_cast<const WCHAR*>(name)))
                             : ansi_to_wide(static_cast<const char*>(name));
}

BOOL set_prop(HWND hwnd, const void* name, HANDLE data, Charset charset) {
  WindowPtr window = get_window(hwnd);
  if (!window) return FALSE;
  UserLock lock(user_mutex());
  // Setting an existing key replaces its handle; the call succeeds whenever the window exists.
  window->props[prop_key(name, charset)] = data;
  return TRUE;
}

// Shared by GetProp and RemoveProp, where remove erases the entry after its handle is copied. A
// missing property and a property set to null both return null.
HANDLE get_prop(HWND hwnd, const void* name, Charset charset, bool remove) {
  WindowPtr window = get_window(hwnd);
  if (!window) return nullptr;
  UserLock lock(user_mutex());
  auto it = window->props.find(prop_key(name, charset));
  if (it == window->props.end()) return nullptr;
  HANDLE data = it->second;
  if (remove) window->props.erase(it);
  return data;
}

}  // namespace
}  // namespace vwin::user

using vwin::user::Charset;

extern "C" {

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) {
  return vwin::user::get_long(hWnd, nIndex, Charset::ansi);
}
LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
  return vwin::user::get_long(hWnd, nIndex, Charset::unicode);
}
LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return vwin::user::set_long(hWnd, nIndex, dwNewLong, Charset::ansi);
}
LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return vwin::user::set_long(hWnd, nIndex, dwNewLong, Charset::unicode);
}
// The 32-bit forms call the pointer-sized ones and truncate the result to LONG; the LONG argument
// of SetWindowLong is sign-extended to LONG_PTR.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
  return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}
LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
  return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex));
}
LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
}
LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
}

// The A and W forms differ only in how prop_key reads the name.
BOOL WINAPI SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData) {
  return vwin::user::set_prop(hWnd, lpString, hData, Charset::ansi);
}
BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData) {
  return vwin::user::set_prop(hWnd, lpString, hData, Charset::unicode);
}
HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR lpString) {
  return vwin::user::get_prop(hWnd, lpString, Charset::ansi, false);
}
HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString) {
  return vwin::user::get_prop(hWnd, lpString, Charset::unicode, false);
}
HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR lpString) {
  return vwin::user::get_prop(hWnd, lpString, Charset::ansi, true);
}
HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString) {
  return vwin::user::get_prop(hWnd, lpString, Charset::unicode, true);
}

}  // extern "C"
