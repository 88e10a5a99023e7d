// Turning input events into keyboard and mouse messages, as the platform does when a thread retrieves
// them: keys go to the focus window (or, without one, to the active window as system keys); mouse
// events go to the capture window or to the window under the point found by hit testing, after
// WM_SETCURSOR and, for a click on an inactive window, WM_MOUSEACTIVATE.
#pragma once

#include "user/thread_queue.h"

namespace vwin::user {

enum class Routed { message, discarded };

// Makes the message of an input event. With `remove` the thread's key state and double-click memory
// are updated, as when the message leaves the queue.
Routed route_input(ThreadQueue& queue, const InputEvent& event, MSG& msg, bool remove);

// The window a mouse event at a screen point reaches, and the hit-test code it answered.
HWND window_at_point(POINT screen, int& hit);

}  // namespace vwin::user
