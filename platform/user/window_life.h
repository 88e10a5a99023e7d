// Creating and destroying windows, with the messages the platform sends on the way.
#pragma once

#include "user/window_proc.h"
#include "winuser.h"

namespace vwin::user {

// The caller's class and window names: char or WCHAR strings as the caller's charset says.
struct CreateParams {
  DWORD ex_style = 0;
  const void* class_name = nullptr;  // a name or an atom
  const void* window_name = nullptr;
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = nullptr;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
  LPVOID param = nullptr;
};

// CreateWindowEx; `charset` is the caller's (it decides the charset of CREATESTRUCT and the text).
HWND create_window(const CreateParams& params, Charset charset);
bool destroy_window(HWND hwnd);
// Removes the windows of a thread that has ended, without sending anything.
void discard_windows_of_thread(DWORD thread_id);

}  // namespace vwin::user
