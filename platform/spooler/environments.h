// Spooler environments ("Windows x64", "Windows NT x86", "Windows 4.0") and the folders that belong to
// them. The local environment is the machine's native one.
#pragma once

#include <optional>
#include <string>

#include "windef.h"

namespace vwin::spooler {

struct Environment {
  std::u16string name;       // as the platform spells it
  std::u16string directory;  // its folder under spool\drivers and spool\prtprocs: x64, w32x86, win40
};

// Null or empty: the local environment. An unknown name: nullopt (the caller reports
// ERROR_INVALID_ENVIRONMENT).
std::optional<Environment> find_environment(const WCHAR* name);
Environment local_environment();
bool is_local(const Environment& environment);

// Windows paths, for example C:\Windows\system32\spool\DRIVERS\x64.
std::u16string driver_directory(const Environment& environment);
std::u16string driver_version_directory(const Environment& environment);  // ...\x64\3
std::u16string processor_directory(const Environment& environment);
std::u16string spool_directory();  // C:\Windows\system32\spool\PRINTERS

}  // namespace vwin::spooler
