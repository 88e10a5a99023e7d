/*
 * Implements GetWindowText, SetWindowText and the length queries for both character sets. Setting
 * text sends WM_SETTEXT to the window's procedure. Reading sends WM_GETTEXT and WM_GETTEXTLENGTH,
 * except for handles of windows in other processes, whose published title is read directly.
 * store_window_text and stored_window_text hold the text those messages reach, and a change to a
 * live top-level window's text is published again so other processes see the new title.
 */
#include "user/window_text.h"

#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "user/messages.h"
#include "user/shared_windows.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "winerror.h"

namespace vwin::user {
namespace {

template <typename Char>
int get_text(HWND hwnd, Char* buffer, int capacity, Charset charset) {
  // The caller's buffer is emptied first, so the early returns below leave an empty string in it.
  if (buffer && capacity > 0) buffer[0] = 0;
  if (auto foreign = foreign_window(hwnd)) {
    const std::u16string& title = foreign->title;
    if (!buffer || capacity <= 0) return 0;
    // For ANSI the whole title is converted, then at most capacity - 1 bytes are copied and
    // terminated: with capacity 5 and a 7-byte title, 4 bytes are copied and 4 is returned.
    if constexpr (sizeof(Char) == 1) {
      const std::string ansi = wide_to_ansi(title);
      const auto count = std::min<std::size_t>(ansi.size(), static_cast<std::size_t>(capacity - 1));
      std::copy(ansi.begin(), ansi.begin() + static_cast<std::ptrdiff_t>(count), buffer);
      buffer[count] = 0;
      return static_cast<int>(count);
    } else {
      return static_cast<int>(copy_truncated(title, buffer, static_cast<std::size_t>(capacity)));
    }
  }
  // Foreign handles are checked first because get_window knows only this process's table and would
  // set ERROR_INVALID_WINDOW_HANDLE for them.
  if (!get_window(hwnd) || !buffer || capacity <= 0) return 0;
  // The capacity travels in wParam, and charset tells send_message which string form the buffer
  // takes.
  return static_cast<int>(
      send_message(hwnd, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(buffer), charset));
}

int get_length(HWND hwnd, Charset charset) {
  if (auto foreign = foreign_window(hwnd))
    return static_cast<int>(is_unicode(charset) ? foreign->title.size() : wide_to_ansi(foreign->title).size());
  if (!get_window(hwnd)) return 0;
  return static_cast<int>(send_message(hwnd, WM_GETTEXTLENGTH, 0, 0, charset));
}

}  // namespace

void store_window_text(HWND hwnd, std::u16string_view text) {
  bool top = false;
  {
    UserLock lock(user_mutex());
    WindowPtr window = find_window(hwnd);
    if (!window) return;
    window->text = std::u16string(text);
    // Only a live top-level window's title is published, and publishing runs after the lock scope
    // ends.
    top = is_top_level(*window) && window->life == Life::alive;
  }
  if (top) publish_shared_windows();
}

std::u16string stored_window_text(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window ? window->text : std::u16string();
}

std::u16string window_text(HWND hwnd) {
  const int length = get_length(hwnd, Charset::unicode);
  // Sized from the length query plus one unit for the terminator; a negative length counts as 0.
  std::vector<WCHAR> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1, 0);
  const int got = get_text(hwnd, buffer.data(), static_cast<int>(buffer.size()), Charset::unicode);
  // Uses the count WM_GETTEXT reports rather than the length asked for, since the two messages are
  // answered separately.
  return std::u16string(buffer.data(), static_cast<std::size_t>(std::max(got, 0)));
}

}  // namespace vwin::user

using vwin::user::Charset;

extern "C" {

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!vwin::user::get_window(hWnd)) return FALSE;
  // TRUE when the procedure's WM_SETTEXT result is non-zero.
  return vwin::user::send_message(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString), Charset::ansi) ? TRUE
                                                                                                          : FALSE;
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!vwin::user::get_window(hWnd)) return FALSE;
  return vwin::user::send_message(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString), Charset::unicode) ? TRUE
                                                                                                             : FALSE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  return vwin::user::get_text(hWnd, lpString, nMaxCount, Charset::ansi);
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  return vwin::user::get_text(hWnd, lpString, nMaxCount, Charset::unicode);
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
  return vwin::user::get_length(hWnd, Charset::ansi);
}
int WINAPI GetWindowTextLengthW(HWND hWnd) {
  return vwin::user::get_length(hWnd, Charset::unicode);
}

}  // extern "C"
