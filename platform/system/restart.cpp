/*
 * Records shutdown and restart requests instead of carrying them out. ExitWindowsEx first refuses
 * any action flag unless the shutdown privilege is enabled, then append_request adds one text line
 * to the machine's restart-requests file. restart_requests reads those lines back in file order.
 * Both sides share the path from restart_requests_file and the "flags=0x… reason=0x…" line format,
 * so a change to one format string needs the same change to the other.
 */
#include "system/restart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "errhandlingapi.h"
#include "machine/machine.h"
#include "system/privileges.h"
#include "system/token.h"
#include "winerror.h"
#include "winuser_shutdown.h"

namespace vwin {
namespace {

// Flags that ask for an action. A call carrying only modifiers such as EWX_FORCE skips the
// privilege check but is still recorded.
constexpr UINT kActionMask = EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF | EWX_HYBRID_SHUTDOWN;

bool append_request(UINT flags, DWORD reason) {
  const auto file = restart_requests_file(machine().root());
  char line[64];
  const int length = std::snprintf(line, sizeof line, "flags=0x%08X reason=0x%08X\n", flags, reason);
  const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  // One write of a whole line, so lines of several processes never mix.
  const bool written = fd >= 0 && write(fd, line, length) == length;
  // errno is saved here because close may overwrite it before SetLastError reads it.
  const int error = errno;
  if (fd >= 0) close(fd);
  if (!written) SetLastError(error_from_errno(error, file));
  return written;
}

}  // namespace

std::filesystem::path restart_requests_file(const std::filesystem::path& machine_root) {
  return machine_root / "state" / "restart-requests";
}

std::vector<RestartRequest> restart_requests(const std::filesystem::path& machine_root) {
  std::vector<RestartRequest> requests;
  std::ifstream in(restart_requests_file(machine_root));
  std::string line;
  while (std::getline(in, line)) {
    RestartRequest request{};
    // Lines that do not yield both fields are skipped, not reported.
    if (std::sscanf(line.c_str(), "flags=0x%X reason=0x%X", &request.flags, &request.reason) == 2)
      requests.push_back(request);
  }
  return requests;
}

}  // namespace vwin

extern "C" BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReason) {
  if ((uFlags & vwin::kActionMask) && !vwin::security::process_privilege_enabled(vwin::security::kShutdown)) {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
  }
  return vwin::append_request(uFlags, dwReason) ? TRUE : FALSE;
}
