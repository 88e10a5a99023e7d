// Resources compiled into a library or program of the build (tools/rc) are kept by the window system's
// resource table, not in the ELF image; the loader reads them through this reader, which the window system
// installs when it is part of the process. PE files are read by the loader itself (pe_resources.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "windef.h"

namespace vwin::loader {

// The bytes of resource (type, name) of a module; nullopt with the last error set when it has none.
using CompiledResourceReader = std::optional<std::vector<std::uint8_t>> (*)(HMODULE module, WORD type, WORD name);

inline CompiledResourceReader& compiled_resource_reader() {
  static CompiledResourceReader reader = nullptr;
  return reader;
}

}  // namespace vwin::loader
