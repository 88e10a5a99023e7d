// The extended error of the common dialogs: one per thread, set by every dialog call.
#pragma once

#include "windef.h"

namespace vwin::comdlg {

void set_extended_error(DWORD code);

}  // namespace vwin::comdlg
