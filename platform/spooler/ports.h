// Every port the spooler knows, with the monitor that provides it: the local ports (LPT1:-LPT3:,
// COM1:-COM8:, FILE:), the standard TCP/IP port monitor's ports, the USB ports that machine.ini connects
// (USB001, ...), and the ports that the packages' monitors describe (monitor_description.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spooler/monitors.h"
#include "windef.h"

namespace vwin::spooler {

struct PortRecord {
  std::u16string name;
  std::u16string monitor;
  std::u16string description;
  DWORD type = 0;  // PORT_TYPE_*
};

// In the order of the monitors; a port name provided twice counts once, for the first monitor.
std::vector<PortRecord> list_ports();
std::optional<PortRecord> find_port(std::u16string_view name);
std::vector<PortRecord> ports_of_monitor(const MonitorRecord& monitor);

}  // namespace vwin::spooler
