// Interprets the bytes of one job as the printer does: an ESC/POS-style command set with this family's
// own commands for 2D symbols, GS1 DataBar, gray NV logos, the download brackets and the self-test.
#pragma once

#include <cstdint>
#include <span>

#include "logo.h"
#include "print_job.h"

namespace vwin::printer {

// The job's operations, events and listing. Logo definitions change `memory` (and set logos_changed).
// Any byte sequence is accepted: what cannot be understood is listed, never thrown.
PrintJob interpret(std::span<const std::uint8_t> job, LogoMemory& memory);

}  // namespace vwin::printer
