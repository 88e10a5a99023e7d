// The state of a Button control and how each kind of button paints itself in the classic look.
#pragma once

#include "user/window.h"
#include "winuser.h"

namespace vwin::user {

struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;       // pressed with the mouse, which is captured
  bool space_pressed = false;  // pressed with the space bar
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
};

void paint_button(HWND hwnd, const ButtonState& state, HDC hdc, const RECT& client);

}  // namespace vwin::user
