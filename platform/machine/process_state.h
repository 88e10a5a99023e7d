// Internal to the machine module: process state shared between its files.
#pragma once

#include <string>

namespace vwin {

// Sets the current directory without checks (at attach).
void reset_current_directory(std::u16string directory);

}  // namespace vwin
