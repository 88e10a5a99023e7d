// GetKeyState (the thread's view, as its messages left it), GetAsyncKeyState (the keyboard now),
// the cursor position and the mouse capture.
#include <cstring>

#include "user/input_state.h"
#include "user/messages.h"
#include "user/thread_queue.h"
#include "user/window.h"

using namespace vwin::user;

namespace {

// Packs the thread's key byte into GetKeyState's form: a down key sets the high bits so the SHORT
// is negative, and the toggle bit passes through. For example, 0x81 gives 0xFF81.
SHORT key_state_value(BYTE flags) {
  return static_cast<SHORT>(((flags & 0x80) ? 0xFF80 : 0) | (flags & 0x01));
}

}  // namespace

extern "C" {

SHORT WINAPI GetKeyState(int nVirtKey) {
  return key_state_value(this_queue().keys[static_cast<std::size_t>(nVirtKey & 0xFF)]);
}

SHORT WINAPI GetAsyncKeyState(int vKey) {
  // Reports only down or up from the shared hardware table; the toggle bit is dropped.
  return (async_key(vKey) & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL WINAPI GetKeyboardState(PBYTE lpKeyState) {
  if (!lpKeyState) return FALSE;
  std::memcpy(lpKeyState, this_queue().keys.data(), this_queue().keys.size());
  return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = cursor_position();
  return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
  set_cursor_position(POINT{X, Y});
  return TRUE;
}

HWND WINAPI GetCapture() {
  const HWND capture = capture_window();
  WindowPtr window = find_window(capture);
  // Only a capture held by a window of the calling thread is reported; another thread's capture
  // reads as null.
  return window && window->thread_id == this_queue().thread_id() ? capture : nullptr;
}

HWND WINAPI SetCapture(HWND hWnd) {
  const HWND old = capture_window();
  // An unknown window fails before capture moves; a null hWnd releases capture.
  if (hWnd && !get_window(hWnd)) return nullptr;
  set_capture_window(hWnd);
  // The window losing capture is told synchronously, after the new capture is already stored.
  if (old && old != hWnd) send_message(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL WINAPI ReleaseCapture() {
  const HWND old = capture_window();
  set_capture_window(nullptr);
  if (old) send_message(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

}  // extern "C"
