// machine.ini: parsed; what parses is written out again and must parse to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "machine/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto config = vwin::parse_machine_ini(text, "machine.ini", error);
  if (!config) return 0;
  const std::string written = vwin::format_machine_ini(*config);
  const auto reread = vwin::parse_machine_ini(written, "written.ini", error);
  if (!reread || vwin::format_machine_ini(*reread) != written) {
    std::fprintf(stderr, "machine.ini does not read back as written: %s\n%s", error.c_str(), written.c_str());
    __builtin_trap();
  }
  return 0;
}
