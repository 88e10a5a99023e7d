// The virtual printer's interpreter: any bytes a sender puts on the wire are a job. Every command is
// listed or marked as unknown or malformed; nothing throws, and the NV logo memory stays within its size.
#include <cstddef>
#include <cstdint>
#include <span>

#include "interpreter.h"
#include "logo.h"
#include "printer_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vwin::printer::LogoMemory memory;
  vwin::printer::interpret(std::span<const std::uint8_t>(data, size), memory);
  // A second job sees the logos the first defined.
  vwin::printer::interpret(std::span<const std::uint8_t>(data, size), memory);
  if (memory.bytes_used() > vwin::printer::kNvLogoCapacity) __builtin_trap();
  return 0;
}
