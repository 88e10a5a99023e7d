// TranslateMessage (key presses to characters, with the US keyboard layout) and DispatchMessage.
#include "base/base.h"
#include "user/keyboard_layout.h"
#include "user/messages.h"
#include "user/thread_queue.h"

namespace vwin::user {
namespace {

// A set high bit (0x80) in the key-state byte means the key is held; the low bit (0x01) means it
// is toggled, as with Caps Lock.
bool down(const ThreadQueue& queue, int vk) {
  return queue.keys[static_cast<std::size_t>(vk)] & 0x80;
}
bool toggled(const ThreadQueue& queue, int vk) {
  return queue.keys[static_cast<std::size_t>(vk)] & 0x01;
}

// The character a key makes with the current modifier state; 0 for keys that make none.
WCHAR character_of(const ThreadQueue& queue, UINT vk) {
  const bool shift = down(queue, VK_SHIFT);
  const bool control = down(queue, VK_CONTROL);
  if (vk == VK_PACKET) return queue.packet_character;
  // With Control held, a letter gives a control code, for example 'C' gives 3. Without Control,
  // Shift and Caps Lock cancel each other out when choosing upper case.
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return static_cast<WCHAR>(vk - 'A' + 1);
    const bool upper = shift != toggled(queue, VK_CAPITAL);
    return static_cast<WCHAR>(upper ? vk : vk + ('a' - 'A'));
  }
  // With Control held, only Return, Backspace, Escape and VK_OEM_4 produce a character; every
  // other key gives 0.
  if (control) {
    if (vk == VK_RETURN) return u'\n';
    if (vk == VK_BACK) return 0x7F;
    if (vk == VK_ESCAPE || vk == VK_OEM_4) return 0x1B;
    return 0;
  }
  // Numpad keys always give digits; this code does not look at Num Lock.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<WCHAR>('0' + (vk - VK_NUMPAD0));
  if (vk == VK_RETURN) return u'\r';
  if (vk == VK_BACK) return 0x08;
  if (vk == VK_TAB) return u'\t';
  if (vk == VK_ESCAPE) return 0x1B;
  // The remaining keys are looked up in kUsLayout, using the shifted column while Shift is held.
  for (const KeyCharacters& key : kUsLayout)
    if (key.vk == vk) return static_cast<WCHAR>(shift ? key.shifted : key.plain);
  return 0;
}

}  // namespace

LRESULT dispatch_message(const MSG* msg, Charset charset) {
  // A message without a window does something only if it is WM_TIMER with a callback in lParam;
  // that callback is called with a null hwnd. Everything else returns 0.
  if (!msg || !msg->hwnd) {
    if (msg && msg->message == WM_TIMER && msg->lParam) {
      reinterpret_cast<TIMERPROC>(msg->lParam)(nullptr, WM_TIMER, msg->wParam, static_cast<DWORD>(clock::now_ms()));
    }
    return 0;
  }
  // A timer message that carries a callback goes straight to the callback, not to the window
  // procedure, with the clock truncated to 32 bits.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(clock::now_ms()));
    return 0;
  }
  return call_window(msg->hwnd, msg->message, msg->wParam, msg->lParam, charset);
}

}  // namespace vwin::user

extern "C" {

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  using namespace vwin::user;
  // Only key-down messages are translated; key-ups and all other messages return FALSE.
  if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
  const WCHAR character = character_of(this_queue(), static_cast<UINT>(lpMsg->wParam));
  if (!character) return FALSE;
  const UINT message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character is posted as Unicode to the same window with the key's original lParam.
  post_message(lpMsg->hwnd, message, character, lpMsg->lParam, Charset::unicode);
  return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  return vwin::user::dispatch_message(lpMsg, vwin::user::Charset::ansi);
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  return vwin::user::dispatch_message(lpMsg, vwin::user::Charset::unicode);
}

}  // extern "C"
