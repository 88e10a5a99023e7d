// Internal to the machine module: the Windows files a new machine gets.
#pragma once

#include <filesystem>

#include "machine/machine.h"

namespace vwin {

// Copies the prepared tree of the configuration's preset and architecture below the Windows folder;
// nothing when the build made none for it.
void install_system_files(const MachineConfig& config, const std::filesystem::path& windows_folder);

}  // namespace vwin
