#include "files/api_support.h"

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::files {

std::optional<std::filesystem::path> resolve_path(LPCWSTR path) {
  if (!path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  return host_path(wview(path));
}

}  // namespace vwin::files
