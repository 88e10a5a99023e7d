/*
 * Turns API path arguments into host paths and decides whether the machine's user may change a
 * path. An administrator may change anything. A standard user may change the Windows Temp folder,
 * but nothing else under the Windows folder or the program folders, including the x86 program
 * folder on x64 machines.
 */
#include "files/api_support.h"

#include <algorithm>
#include <iterator>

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

namespace {

bool is_inside(const std::filesystem::path& host, std::u16string_view folder) {
  const auto folder_host = host_path(folder);
  if (!folder_host) return false;
  const std::filesystem::path normal = host.lexically_normal(), base = folder_host->lexically_normal();
  auto [in_base, in_host] = std::mismatch(base.begin(), base.end(), normal.begin(), normal.end());
  return in_base == base.end() || (std::next(in_base) == base.end() && in_base->empty());
}

}  // namespace

bool user_may_change(const std::filesystem::path& host) {
  const Machine& m = machine();
  if (m.config().administrator) return true;
  // Checked before the Windows folder: Temp lies inside it and would otherwise be refused.
  if (is_inside(host, m.windows_dir() + u"\\Temp")) return true;
  if (is_inside(host, m.windows_dir()) || is_inside(host, m.program_files_dir())) return false;
  return !(m.is_x64() && is_inside(host, u"C:\\Program Files (x86)"));
}

std::optional<std::filesystem::path> resolve_path_to_change(LPCWSTR path) {
  auto host = resolve_path(path);
  if (host && !user_may_change(*host)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  return host;
}

}  // namespace vwin::files
