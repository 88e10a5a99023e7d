// The running spooler keeps the DLLs of its port monitors and of the local environment's print
// processors loaded: they are held open for the Spooler service (files/service_holds.h), so they can be
// read but not replaced or deleted until the service stops.
#pragma once

#include <filesystem>

namespace vwin::spooler {

// Holds every registered monitor's and local processor's DLL that exists on disk; run when the service
// starts.
void load_registered_dlls();
// Holds one DLL (a monitor or processor added while the spooler runs); a missing file is left alone.
void load_dll(const std::filesystem::path& dll);

}  // namespace vwin::spooler
