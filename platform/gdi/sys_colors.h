// The system colours of the classic Windows look, and their brushes.
#pragma once

#include <memory>

#include "gdi/drawing_objects.h"

namespace vwin::gdi {

constexpr int kSysColorCount = 31;

// The brush a user32 drawing function was given: a brush handle, or a system colour index plus one.
std::shared_ptr<Brush> brush_argument(HBRUSH brush);

}  // namespace vwin::gdi
