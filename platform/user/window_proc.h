// Calling window procedures. A procedure is either ANSI or UTF-16; a message sent in the other character
// set has its text parameters converted on the way in and its text results on the way out (WM_SETTEXT,
// WM_GETTEXT, WM_CREATE, WM_CHAR, the string messages of edits, list boxes and combo boxes).
// A procedure asked for in the other character set is handed out as a proc handle that only
// CallWindowProc understands, as the platform does.
#pragma once

#include "winuser.h"

namespace vwin::user {

enum class Charset { ansi, unicode };

inline bool is_unicode(Charset charset) {
  return charset == Charset::unicode;
}

struct ProcRef {
  WNDPROC proc = nullptr;
  Charset charset = Charset::unicode;
};

LRESULT call_proc(const ProcRef& proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset sent_as);

// The value GetWindowLongPtr(GWLP_WNDPROC) gives a caller of `wanted` charset.
WNDPROC proc_value_for(const ProcRef& proc, Charset wanted);
// What a value given to SetWindowLongPtr or CallWindowProc by a caller of `caller` charset means.
ProcRef proc_from_value(WNDPROC value, Charset caller);

}  // namespace vwin::user
