// An up-down control's buddy window: the number written into it and read back, its place beside the
// arrows, and its arrow keys (UDS_ARROWKEYS) that step the up-down control through a subclass.
#pragma once

#include "winuser.h"

namespace vwin::comctl {

// Private messages from the subclassed buddy to its up-down control: a step (wParam +1 or -1), and
// the end of the steps (key released).
constexpr UINT UDM_STEP_FROM_BUDDY = WM_USER + 0x200;
constexpr UINT UDM_END_STEPS_FROM_BUDDY = WM_USER + 0x201;

void write_buddy_int(HWND buddy, int value, int base, bool thousands);
bool read_buddy_int(HWND buddy, int base, int& value);
// Moves the up-down control beside the buddy (right or left) and narrows the buddy by its width.
void align_to_buddy(HWND up_down, HWND buddy, bool right);
void hook_buddy_keys(HWND buddy, HWND up_down);
void unhook_buddy_keys(HWND buddy);

}  // namespace vwin::comctl
