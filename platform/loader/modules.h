// The process's modules: the program, the system libraries, and the libraries loaded from files, with
// their reference counts and entry points. All operations run under the loader's lock, which a
// DllMain may re-enter (it may load or query modules itself).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "windef.h"

namespace vwin::loader {

// Loads the library a program names (bare name, relative or full path, default extension added):
// a system library, a module already loaded, or a new library whose DllMain is called. nullptr with
// the last error set on failure.
HMODULE load_module(std::u16string_view name);
// Drops one reference; at zero the library's DllMain sees DLL_PROCESS_DETACH and it is unloaded.
bool free_module(HMODULE handle);
// The module of a loaded name without taking a reference; nullptr (ERROR_MOD_NOT_FOUND) when absent.
HMODULE find_module(std::u16string_view name);
HMODULE program_module();
// The Windows path of a module; nullopt (ERROR_MOD_NOT_FOUND) for a handle that is no module.
std::optional<std::u16string> module_path(HMODULE handle);
// An exported function; nullptr with ERROR_MOD_NOT_FOUND, ERROR_INVALID_ORDINAL or ERROR_PROC_NOT_FOUND.
FARPROC module_export(HMODULE handle, const char* name);
bool is_module(HMODULE handle);

}  // namespace vwin::loader
