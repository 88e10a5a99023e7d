/*
 * Creates and removes standard TCP/IP ports after checking them against the combined port list. A
 * new port's name must be free across every monitor's ports. Removal needs the port to exist, to
 * be unused by every printer, and to belong to the TCP/IP monitor, checked in that order.
 */
#include "spooler/port_removal.h"

#include "base/base.h"
#include "spooler/ports.h"
#include "spooler/printers.h"
#include "winspool.h"

namespace vwin::spooler {

DWORD create_tcp_port(const TcpPortRecord& port) {
  // Names are limited to fewer than MAX_PORTNAME_LEN characters and may not contain a backslash or
  // comma.
  if (port.name.empty() || port.name.size() >= MAX_PORTNAME_LEN ||
      port.name.find_first_of(u"\\,") != std::u16string::npos)
    return ERROR_INVALID_PARAMETER;
  if (port.host.empty() || (port.protocol != PROTOCOL_RAWTCP_TYPE && port.protocol != PROTOCOL_LPR_TYPE) ||
      port.port_number > 65535)
    return ERROR_INVALID_PARAMETER;
  // find_port compares names case-insensitively, so "ip_1" collides with an existing "IP_1" from
  // any monitor.
  if (find_port(port.name)) return ERROR_ALREADY_EXISTS;
  return static_cast<DWORD>(save_tcp_port(port));
}

DWORD remove_port(std::u16string_view name) {
  auto port = find_port(name);
  if (!port) return ERROR_UNKNOWN_PORT;
  for (const auto& printer : list_printers())
    if (printer_uses_port(printer, port->name)) return ERROR_BUSY;
  // The busy check comes before the monitor check, so a local port a printer uses reports
  // ERROR_BUSY rather than ERROR_NOT_SUPPORTED.
  if (!iequals(port->monitor, kTcpPortMonitor)) return ERROR_NOT_SUPPORTED;
  return static_cast<DWORD>(remove_tcp_port(port->name));
}

}  // namespace vwin::spooler
