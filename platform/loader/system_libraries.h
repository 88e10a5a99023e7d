// The platform's own libraries (kernel32.dll, user32.dll, ...). They are the Windows layer itself:
// their modules are always present, their exports are the layer's functions, less the functions
// the machine's Windows version did not have yet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "windef.h"

namespace vwin::loader {

struct SystemLibrary {
  std::u16string_view file_name;  // as it is named in the system folder
  HMODULE handle;
};

// The system library with this file name ("KERNEL32.DLL"), compared without case.
const SystemLibrary* system_library_named(std::u16string_view file_name);
const SystemLibrary* system_library_of(HMODULE handle);

// How a full path in a system folder relates to this process: a system library the process can
// load, an image of the other bitness (the 64-bit System32 seen by a WOW64 process with redirection
// off, or SysWOW64 seen by a 64-bit process), or no system library at all.
enum class SystemPathKind { none, loadable, other_bitness };
SystemPathKind classify_system_path(std::u16string_view full_path, const SystemLibrary** library);

// The Windows path a system library's module reports: the process's own system folder.
std::u16string system_library_path(const SystemLibrary& library);

// Version of Windows a function first appeared in.
struct Introduced {
  DWORD major;
  DWORD minor;
  DWORD service_pack;
};

// Whether the machine's Windows version exports the function; functions absent from the table exist
// on every version the machine can be.
bool export_available(std::string_view name, const MachineConfig& config);
std::optional<Introduced> export_introduced(std::string_view name);

}  // namespace vwin::loader
