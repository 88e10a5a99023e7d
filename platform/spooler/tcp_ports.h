// The ports of the standard TCP/IP port monitor, kept as Windows keeps them: one key per port under
// Monitors\Standard TCP/IP Port\Ports with its protocol, host address and port number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin::spooler {

struct TcpPortRecord {
  std::u16string name;
  DWORD protocol = 1;   // PROTOCOL_RAWTCP_TYPE or PROTOCOL_LPR_TYPE
  std::u16string host;  // an IPv4 address or a host name
  DWORD port_number = 9100;
  std::u16string queue;  // LPR only
  DWORD double_spool = 0;
  std::u16string snmp_community;
  DWORD snmp_enabled = 0;
  DWORD snmp_device_index = 1;
};

std::vector<std::u16string> tcp_port_names();
std::optional<TcpPortRecord> find_tcp_port(std::u16string_view name);
LONG save_tcp_port(const TcpPortRecord& port);
LONG remove_tcp_port(std::u16string_view name);

}  // namespace vwin::spooler
