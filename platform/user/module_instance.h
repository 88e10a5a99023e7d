// Module handles as the window system sees them: the base of the image that holds an address, and the
// program's own image, which stands for a NULL instance.
#pragma once

#include "windef.h"

namespace vwin::user {

HINSTANCE program_instance();
HINSTANCE instance_of_address(const void* address);

}  // namespace vwin::user
