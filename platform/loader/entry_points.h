// The DllMain functions that libraries hand to the loader while they are being loaded (dllentry.h),
// keyed by the image they belong to.
#pragma once

#include "dllentry.h"

namespace vwin::loader {

// The entry point registered by the image starting at `base`; nullptr when it has none.
VWIN_DLL_ENTRY_PROC registered_entry_point(const void* base);

}  // namespace vwin::loader
