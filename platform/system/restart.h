// Restart requests: ExitWindowsEx does not end anything; it appends the request to the machine's
// state/restart-requests, one line "flags=0x00000002 reason=0x00000000" per call, for tests and vwin.
#pragma once

#include <filesystem>
#include <vector>

#include "windef.h"

namespace vwin {

struct RestartRequest {
  UINT flags;
  DWORD reason;
  bool operator==(const RestartRequest&) const = default;
};

std::filesystem::path restart_requests_file(const std::filesystem::path& machine_root);
// The requests recorded on the machine, oldest first; empty when there are none.
std::vector<RestartRequest> restart_requests(const std::filesystem::path& machine_root);

}  // namespace vwin
