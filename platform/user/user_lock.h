// The window system's lock. It guards the window tree, the class table and every window's fields; it is
// never held while a window procedure runs, so a procedure may call back into the window system freely.
#pragma once

#include <mutex>

namespace vwin::user {

std::recursive_mutex& user_mutex();

using UserLock = std::lock_guard<std::recursive_mutex>;

}  // namespace vwin::user
