// Where a profile file lies: a bare file name (no folder, no drive) is in the Windows directory, a null
// name is win.ini there, any other path is taken as the platform takes paths (relative to the current
// directory, WOW64 redirection applied). Mappings to the Linux disk of files that exist are remembered,
// since finding each folder without regard to case costs more than the look-up itself.
#pragma once

#include <filesystem>
#include <optional>

#include "profile/ini_cache.h"
#include "windef.h"

namespace vwin::profile {

// The Linux path of the file; sets the last error and returns nullopt when the name cannot name a file
// of the machine.
std::optional<std::filesystem::path> locate_profile_file(const WCHAR* file_name);

// The parsed file, locating it again when a remembered mapping no longer leads to a file.
CachedDocument open_profile(const WCHAR* file_name);

}  // namespace vwin::profile
