// Moving, sizing, showing and stacking windows (SetWindowPos and ShowWindow underneath).
#pragma once

#include "winuser.h"

namespace vwin::user {

// Internal flags of WM_WINDOWPOSCHANGED: the client area kept its size or position.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

// Sends WM_NCCALCSIZE for the window's current rectangle and keeps the client rectangle it answers.
void recalculate_client_rect(HWND hwnd);
bool set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags);
bool show_window(HWND hwnd, int command);

}  // namespace vwin::user
