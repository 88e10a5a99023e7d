// Between a combo box and its list: the list tells the combo to close the drop-down (wParam TRUE when
// the selection is taken, FALSE when it is dropped), and the combo creates the list with itself as
// the creation parameter.
#pragma once

#include "winuser.h"

namespace vwin::user {

constexpr UINT kComboCloseUp = WM_USER + 0x2A0;

}  // namespace vwin::user
