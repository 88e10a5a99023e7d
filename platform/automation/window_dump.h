// The window tree as text, one window per line, indented by depth: class, id, text, position and size in
// the parent's client area, and states (hidden, disabled, focus, checked, items and selection of lists).
#pragma once

#include <string>

#include "winuser.h"

namespace vwin::user {

std::string dump_window_tree(HWND root);

}  // namespace vwin::user
