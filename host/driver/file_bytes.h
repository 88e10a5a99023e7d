// The bytes of a file of the machine, read through the file functions (so sharing rules apply).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin::host {

// nullopt with the last error set when the file cannot be opened or read.
std::optional<std::vector<BYTE>> read_file_bytes(std::u16string_view windows_path);

}  // namespace vwin::host
