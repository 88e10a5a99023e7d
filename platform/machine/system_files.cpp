// The Windows files a new machine gets below its Windows folder (the Unidrv files in the driver cache or
// the driver store). The build prepares one tree per preset and architecture in system-files/ beside
// the folder of the program or library that holds this layer; VWIN_SYSTEM_FILES names another place.
#include "machine/system_files.h"

#include <dlfcn.h>

#include <cstdlib>

namespace vwin {
namespace {

namespace fs = std::filesystem;

fs::path system_files_root() {
  if (const char* dir = std::getenv("VWIN_SYSTEM_FILES")) return dir;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&system_files_root), &info) || !info.dli_fname) return {};
  return fs::absolute(info.dli_fname).parent_path().parent_path() / "system-files";
}

}  // namespace

void install_system_files(const MachineConfig& config, const fs::path& windows_folder) {
  const fs::path tree = system_files_root() / (config.os + (config.arch == Arch::x64 ? "-x64" : "-x86"));
  std::error_code ec;
  if (!fs::is_directory(tree, ec)) return;
  // The standard folders exist already with the case of the version; the tree's folders merge into
  // them (the names agree), new ones are created.
  fs::copy(tree, windows_folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

}  // namespace vwin
