// The state of the machine's keyboard and mouse as the person (or the simulator) leaves it: the cursor
// position, the keys held down, and the foreground window. Input events go to the queue of the thread
// they are for.
#pragma once

#include "user/thread_queue.h"
#include "winuser.h"

namespace vwin::user {

POINT cursor_position();
void set_cursor_position(POINT point);
// GetAsyncKeyState's view: 0x80 when down, 0x01 when toggled (Caps Lock).
BYTE async_key(int vk);
void set_async_key(int vk, bool down);

HWND foreground_window();
void set_foreground_window(HWND hwnd);
// The window that receives all mouse input (SetCapture), of whatever thread.
HWND capture_window();
void set_capture_window(HWND hwnd);

// Keyboard events go to the thread of the foreground window, mouse events to the thread of the
// window under the cursor (or of the capture window). False when no thread can take the event.
bool push_input(const InputEvent& event);

}  // namespace vwin::user
