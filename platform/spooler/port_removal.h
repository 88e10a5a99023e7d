// Adding and removing the standard TCP/IP port monitor's ports; the other monitors' ports are fixed or
// come from their descriptions and cannot be removed one by one.
#pragma once

#include <string_view>

#include "spooler/tcp_ports.h"

namespace vwin::spooler {

// ERROR_INVALID_PARAMETER for a name or host that cannot be a port's, ERROR_ALREADY_EXISTS for a name
// any monitor provides already.
DWORD create_tcp_port(const TcpPortRecord& port);
// ERROR_UNKNOWN_PORT, ERROR_BUSY while a printer uses it, ERROR_NOT_SUPPORTED for another monitor's port.
DWORD remove_port(std::u16string_view name);

}  // namespace vwin::spooler
