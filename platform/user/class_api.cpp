// RegisterClass(Ex), UnregisterClass, GetClassInfo(Ex), Get/SetClassLongPtr, RegisterWindowMessage.
#include <cstring>

#include "base/base.h"
#include "errhandlingapi.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_proc.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// The upper bound on the class and window extra bytes a registration may ask for. Larger or
// negative counts fail with ERROR_INVALID_PARAMETER.
constexpr int kMaxExtraBytes = 40000;

std::u16string text_of(const char* text) {
  // A null ANSI text is taken as empty.
  return ansi_to_wide(text ? text : "");
}
std::u16string text_of(const WCHAR* text) {
  return std::u16string(wview(text));
}

template <typename Char>
std::u16string resource_name(const Char* name) {
  if (!name) return {};
  // A name given as an integer resource becomes '#' and the number, so MAKEINTRESOURCE(101) gives
  // u"#101". A null name gives empty text.
  if (IS_INTRESOURCE(name)) return u"#" + to_utf16(std::to_string(reinterpret_cast<ULONG_PTR>(name)));
  return text_of(name);
}

template <typename ClassEx>
ATOM register_ex(const ClassEx* info, Charset charset) {
  // cbSize must equal the size of the structure for its character set, so a call with any other
  // cbSize fails.
  if (!info || info->cbSize != sizeof(ClassEx) || !info->lpszClassName || info->cbClsExtra < 0 ||
      info->cbWndExtra < 0 || info->cbClsExtra > kMaxExtraBytes || info->cbWndExtra > kMaxExtraBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowClass window_class;
  // A class name given as an atom is stored as the text "#N".
  window_class.name =
      IS_INTRESOURCE(info->lpszClassName) ? resource_name(info->lpszClassName) : text_of(info->lpszClassName);
  window_class.style = info->style;
  window_class.proc = info->lpfnWndProc;
  // Records whether the procedure takes ANSI or Unicode messages, from the entry point that
  // registered it.
  window_class.proc_unicode = is_unicode(charset);
  window_class.class_extra = info->cbClsExtra;
  window_class.window_extra = info->cbWndExtra;
  window_class.instance = info->hInstance;
  window_class.icon = info->hIcon;
  window_class.icon_small = info->hIconSm;
  window_class.cursor = info->hCursor;
  window_class.background = info->hbrBackground;
  window_class.menu_name = resource_name(info->lpszMenuName);
  return register_class(std::move(window_class));
}

template <typename Class, typename ClassEx>
ATOM register_plain(const Class* info, Charset charset) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The zero-initialised Ex form leaves hIconSm null. Both paths then share register_ex's checks.
  ClassEx ex{};
  ex.cbSize = sizeof(ClassEx);
  ex.style = info->style;
  ex.lpfnWndProc = info->lpfnWndProc;
  ex.cbClsExtra = info->cbClsExtra;
  ex.cbWndExtra = info->cbWndExtra;
  ex.hInstance = info->hInstance;
  ex.hIcon = info->hIcon;
  ex.hCursor = info->hCursor;
  ex.hbrBackground = info->hbrBackground;
  ex.lpszMenuName = info->lpszMenuName;
  ex.lpszClassName = info->lpszClassName;
  return register_ex(&ex, charset);
}

template <typename Char>
ClassName lookup_name(const Char* name) {
  // An atom is looked up by its number with empty text; a string is looked up by its text with
  // atom 0.
  if (IS_INTRESOURCE(name)) return ClassName{static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)), {}};
  return ClassName{0, text_of(name)};
}

template <typename ClassEx, typename Char>
ATOM class_info(HINSTANCE instance, const Char* name, ClassEx* info, Charset charset) {
  // A null name or a null info fails with ERROR_CLASS_DOES_NOT_EXIST. The lookup runs before the
  // user lock is taken.
  ClassPtr window_class = name ? find_class(lookup_name(name), instance) : nullptr;
  if (!window_class || !info) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return 0;
  }
  UserLock lock(user_mutex());
  info->style = window_class->style;
  // The procedure is given in the caller's character set through proc_value_for, as it is for
  // GCLP_WNDPROC below.
  info->lpfnWndProc = proc_value_for(
      ProcRef{window_class->proc, window_class->proc_unicode ? Charset::unicode : Charset::ansi}, charset);
  info->cbClsExtra = window_class->class_extra;
  info->cbWndExtra = window_class->window_extra;
  // System classes report no instance.
  info->hInstance = window_class->system ? nullptr : window_class->instance;
  info->hIcon = window_class->icon;
  info->hCursor = window_class->cursor;
  info->hbrBackground = window_class->background;
  // No menu name is reported, and lpszClassName is the caller's own pointer, not a copy.
  info->lpszMenuName = nullptr;
  info->lpszClassName = name;
  return window_class->atom;
}

template <typename Class, typename ClassEx, typename Char>
BOOL class_info_plain(HINSTANCE instance, const Char* name, Class* info, Charset charset) {
  ClassEx ex{};
  // Fails when the lookup fails or info is null. The copy drops hIconSm, and TRUE is returned
  // instead of the atom.
  if (!class_info(instance, name, &ex, charset) || !info) return FALSE;
  info->style = ex.style;
  info->lpfnWndProc = ex.lpfnWndProc;
  info->cbClsExtra = ex.cbClsExtra;
  info->cbWndExtra = ex.cbWndExtra;
  info->hInstance = ex.hInstance;
  info->hIcon = ex.hIcon;
  info->hCursor = ex.hCursor;
  info->hbrBackground = ex.hbrBackground;
  info->lpszMenuName = ex.lpszMenuName;
  info->lpszClassName = ex.lpszClassName;
  return TRUE;
}

// One routine serves both Get and Set. A null replacement only reads and a non-null one writes;
// every case returns the value held before.
ULONG_PTR class_long(HWND hwnd, int index, const LONG_PTR* replacement, Charset charset) {
  WindowPtr window = get_window(hwnd);
  if (!window) return 0;
  UserLock lock(user_mutex());
  WindowClass& window_class = *window->window_class;
  // Returns the old field and writes the value only when a replacement was given.
  auto swap = [&](auto& field, auto value) {
    const auto old = field;
    if (replacement) field = value;
    return old;
  };
  const LONG_PTR value = replacement ? *replacement : 0;
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(swap(window_class.background, reinterpret_cast<HBRUSH>(value)));
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(swap(window_class.cursor, reinterpret_cast<HCURSOR>(value)));
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR>(swap(window_class.icon, reinterpret_cast<HICON>(value)));
    case GCLP_HICONSM:
      return reinterpret_cast<ULONG_PTR>(swap(window_class.icon_small, reinterpret_cast<HICON>(value)));
    case GCLP_HMODULE:
      return reinterpret_cast<ULONG_PTR>(swap(window_class.instance, reinterpret_cast<HINSTANCE>(value)));
    case GCL_STYLE:
      return swap(window_class.style, static_cast<UINT>(value));
    // The extra byte counts and the atom are read-only. Setting them returns the current value and
    // changes nothing.
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(window_class.window_extra);
    case GCL_CBCLSEXTRA:
      return static_cast<ULONG_PTR>(window_class.class_extra);
    case GCW_ATOM:
      return window_class.atom;
    case GCLP_WNDPROC: {
      const ProcRef old{window_class.proc, window_class.proc_unicode ? Charset::unicode : Charset::ansi};
      if (replacement) {
        // The new procedure is stored with the character set that proc_from_value decides for it.
        // The old procedure goes back converted to the caller's set.
        const ProcRef proc = proc_from_value(reinterpret_cast<WNDPROC>(value), charset);
        window_class.proc = proc.proc;
        window_class.proc_unicode = is_unicode(proc.charset);
      }
      return reinterpret_cast<ULONG_PTR>(proc_value_for(old, charset));
    }
    default:
      break;
  }
  // Other indexes address the class extra bytes, and the whole LONG_PTR must fit. With an 8-byte
  // LONG_PTR and 16 extra bytes, index 8 is the last valid one, and 9 fails with
  // ERROR_INVALID_INDEX because 9 + 8 > 16.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window_class.class_bytes.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  ULONG_PTR old = 0;
  // memcpy is used because the index need not be aligned.
  std::memcpy(&old, window_class.class_bytes.data() + index, sizeof(old));
  if (replacement) std::memcpy(window_class.class_bytes.data() + index, replacement, sizeof(LONG_PTR));
  return old;
}

}  // namespace
}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

// The ANSI and Unicode entry points differ only in the character set passed down. That set decides
// how names are read and which message set the procedure is recorded with.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  return register_plain<WNDCLASSA, WNDCLASSEXA>(lpWndClass, Charset::ansi);
}
ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  return register_plain<WNDCLASSW, WNDCLASSEXW>(lpWndClass, Charset::unicode);
}
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpwcx) {
  return register_ex(lpwcx, Charset::ansi);
}
ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) {
  return register_ex(lpwcx, Charset::unicode);
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
  // The name may be text or an atom, as in the lookups above.
  return unregister_class(lookup_name(lpClassName), hInstance) ? TRUE : FALSE;
}
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  return unregister_class(lookup_name(lpClassName), hInstance) ? TRUE : FALSE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
  return class_info_plain<WNDCLASSA, WNDCLASSEXA>(hInstance, lpClassName, lpWndClass, Charset::ansi);
}
BOOL WINAPI GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass) {
  return class_info_plain<WNDCLASSW, WNDCLASSEXW>(hInstance, lpClassName, lpWndClass, Charset::unicode);
}
BOOL WINAPI GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
  return class_info(hInstance, lpszClass, lpwcx, Charset::ansi);
}
BOOL WINAPI GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx) {
  return class_info(hInstance, lpszClass, lpwcx, Charset::unicode);
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hWnd, int nIndex) {
  return class_long(hWnd, nIndex, nullptr, Charset::ansi);
}
ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex) {
  return class_long(hWnd, nIndex, nullptr, Charset::unicode);
}
ULONG_PTR WINAPI SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return class_long(hWnd, nIndex, &dwNewLong, Charset::ansi);
}
ULONG_PTR WINAPI SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return class_long(hWnd, nIndex, &dwNewLong, Charset::unicode);
}

UINT WINAPI RegisterWindowMessageA(LPCSTR lpString) {
  // A null or empty name fails with ERROR_INVALID_PARAMETER.
  if (!lpString || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The name is upcased before class_atom turns it into a number, so names that differ only in
  // case get the same message.
  return class_atom(vwin::upcase(vwin::ansi_to_wide(lpString)));
}

UINT WINAPI RegisterWindowMessageW(LPCWSTR lpString) {
  if (!lpString || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return class_atom(vwin::upcase(vwin::wview(lpString)));
}

}  // extern "C"
