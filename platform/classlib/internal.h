// What the class library's files share: the handle map of window objects, temporary objects for
// handles that have none, the message being handled, and the loop filter of the library's loops.
#pragma once

#include <functional>
#include <string>

#include "afxwin.h"

namespace vwin::classlib {

// The window objects attached to windows, for every thread.
void attach_object(HWND hwnd, CWnd* object);
void detach_object(HWND hwnd);
CWnd* permanent_object(HWND hwnd);

// The message being handled by AfxWndProc on this thread (for CWnd::Default).
struct CurrentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  LRESULT default_result = 0;
};
CurrentMessage& current_message();

// Offers a retrieved message to the window objects from its window up through its parents
// (PreTranslateMessage); true when one of them handled it.
bool pre_translate(MSG* msg);

// Runs the thread's messages, with pre_translate, until `done` says so or WM_QUIT arrives; false on
// WM_QUIT, whose exit code is then in `quit_code`. `on_idle` runs each time the queue runs dry. While it
// runs, the simulator's actions process messages with the same filter.
bool pump_messages(const std::function<bool()>& done, const std::function<void()>& on_idle, int& quit_code);

// ANSI text of the program's code page to UTF-16 and back, for the common controls' W messages.
std::u16string wide(const std::string& text);
std::string narrow(const std::u16string& text);

}  // namespace vwin::classlib
