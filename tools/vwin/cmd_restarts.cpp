// vwin restarts: the restart (and log-off) requests the programs of the machine have made.
#include <cstdio>
#include <iostream>

#include "command.h"
#include "machine/machine.h"
#include "system/system.h"
#include "winuser_shutdown.h"

namespace vwin::cli {
namespace {

std::string describe(UINT flags) {
  // Bits are tested in this order, so flags with both the power-off and shut-down bits read "power
  // off", and flags with none of the three bits read "log off".
  if (flags & EWX_POWEROFF) return "power off";
  if (flags & EWX_REBOOT) return "restart";
  if (flags & EWX_SHUTDOWN) return "shut down";
  return "log off";
}

int restarts(Context&) {
  const auto requests = restart_requests(machine().root());
  if (requests.empty()) std::cout << "No restart was requested.\n";
  for (const auto& request : requests) {
    char line[96];
    // The label is padded to 10 characters and each number to 8 hex digits, so flags 0x12 prints
    // as 0x00000012.
    std::snprintf(line, sizeof line, "%-10s flags=0x%08X reason=0x%08X\n", describe(request.flags).c_str(),
                  request.flags, request.reason);
    std::cout << line;
  }
  return 0;
}

}  // namespace

VWIN_COMMAND({"restarts", "  list the restart requests the programs made (ExitWindowsEx)", restarts, true});

}  // namespace vwin::cli
