// The simulator's raw input: key and mouse events queued for the thread they go to, without letting the
// messages run. Actions queue a whole gesture first when a window may open a loop of its own in the
// middle of it (a menu opened by Alt+Space takes the keys that follow).
#pragma once

#include "user/thread_queue.h"
#include "winuser.h"

namespace vwin::user::sim {

void push_key(UINT vk, bool down, WCHAR packet = 0);
void push_mouse(InputKind kind, POINT point, MouseButton button = MouseButton::left);

}  // namespace vwin::user::sim
