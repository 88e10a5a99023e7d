/*
 * Keeps the DLLs of registered port monitors and local print processors held open for the Spooler
 * service, registering that work as the service's start hook during static initialization so that
 * it runs whenever the service starts.
 */
#include "spooler/loaded_dlls.h"

#include "fileapi.h"
#include "files/files.h"
#include "services/services.h"
#include "spooler/monitors.h"
#include "spooler/processors.h"
#include "spooler/spooler_lock.h"

namespace vwin::spooler {

void load_dll(const std::filesystem::path& dll) {
  std::error_code ec;
  // Paths that do not exist or are not regular files are skipped, and a failed check also counts
  // as absent.
  if (std::filesystem::is_regular_file(dll, ec)) files::hold_for_service(u"Spooler", dll, FILE_SHARE_READ);
}

void load_registered_dlls() {
  SpoolerLock lock;
  for (const auto& monitor : list_monitors())
    if (auto file = monitor_dll_file(monitor)) load_dll(*file);
  const Environment local = local_environment();
  for (const auto& processor : list_processors(local))
    if (auto file = processor_dll_file(local, processor)) load_dll(*file);
}

namespace {

// The Spooler service loads the DLLs whenever it starts, in whatever process starts it.
const bool registered_start = [] {
  // The initializer runs when this object file is loaded, so the hook is in place before any start
  // of the service.
  services::set_start_hook(u"Spooler", load_registered_dlls);
  return true;
}();

}  // namespace
}  // namespace vwin::spooler
