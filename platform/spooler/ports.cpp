/*
 * Builds the spooler's port list from the registered monitors. The four platform monitors get
 * fixed or configured port names, while any other monitor's ports come from the description read
 * from its DLL. list_ports walks monitors in registry order and keeps the first port of each
 * case-insensitive name. find_port scans that full list, so every lookup rereads the monitors and
 * their descriptions.
 */
#include "spooler/ports.h"

#include <string>

#include "base/base.h"
#include "machine/machine.h"
#include "spooler/monitor_description.h"
#include "spooler/tcp_ports.h"
#include "winspool.h"

namespace vwin::spooler {
namespace {

std::vector<std::u16string> local_port_names() {
  std::vector<std::u16string> names;
  // Yields LPT1: through LPT3:, then COM1: through COM8:. With FILE: that makes 12 local ports.
  for (int n = 1; n <= 3; ++n) names.push_back(u"LPT" + to_utf16(std::to_string(n)) + u":");
  for (int n = 1; n <= 8; ++n) names.push_back(u"COM" + to_utf16(std::to_string(n)) + u":");
  names.push_back(u"FILE:");
  return names;
}

// USB ports of the platform's USB monitor: the USBnnn names that machine.ini connects to a device.
std::vector<std::u16string> usb_port_names() {
  std::vector<std::u16string> names;
  for (const auto& [port, device] : machine().config().port_devices) {
    // The size check makes sure at least one character follows "USB", and every character after it
    // must be a digit. So USB001 is accepted, while USB and USBa1 are not.
    if (port.size() > 3 && port.compare(0, 3, "USB") == 0 &&
        port.find_first_not_of("0123456789", 3) == std::string::npos)
      names.push_back(to_utf16(port));
  }
  return names;
}

std::vector<PortRecord> records(const std::vector<std::u16string>& names, std::u16string_view monitor,
                                std::u16string_view description, DWORD type) {
  std::vector<PortRecord> ports;
  for (const auto& name : names) ports.push_back({name, std::u16string(monitor), std::u16string(description), type});
  return ports;
}

std::vector<PortRecord> described_monitor_ports(const MonitorRecord& monitor) {
  auto file = monitor_dll_file(monitor);
  // A monitor whose DLL path is refused, or whose description cannot be read, contributes no
  // ports.
  auto description = file ? read_monitor_description(*file) : std::nullopt;
  if (!description) return {};
  return records(described_ports(*description), monitor.name,
                 description->description.empty() ? monitor.name : description->description,
                 PORT_TYPE_WRITE | PORT_TYPE_READ);
}

}  // namespace

std::vector<PortRecord> ports_of_monitor(const MonitorRecord& monitor) {
  if (iequals(monitor.name, kLocalPortMonitor))
    return records(local_port_names(), monitor.name, u"Local Port", PORT_TYPE_WRITE | PORT_TYPE_READ);
  if (iequals(monitor.name, kTcpPortMonitor))
    return records(tcp_port_names(), monitor.name, u"Standard TCP/IP Port", PORT_TYPE_WRITE | PORT_TYPE_READ);
  if (iequals(monitor.name, kUsbPortMonitor))
    return records(usb_port_names(), monitor.name, u"Virtual printer port for USB", PORT_TYPE_WRITE | PORT_TYPE_READ);
  // The WSD monitor is recognised but provides no ports here.
  if (iequals(monitor.name, kWsdPortMonitor)) return {};
  return described_monitor_ports(monitor);
}

std::vector<PortRecord> list_ports() {
  std::vector<PortRecord> ports;
  for (const auto& monitor : list_monitors()) {
    for (auto& port : ports_of_monitor(monitor)) {
      bool seen = false;
      // A linear, case-insensitive scan of the ports kept so far. A duplicate from a later monitor
      // is dropped, so the first monitor keeps the name.
      for (const auto& listed : ports) seen = seen || iequals(listed.name, port.name);
      if (!seen) ports.push_back(std::move(port));
    }
  }
  return ports;
}

std::optional<PortRecord> find_port(std::u16string_view name) {
  for (auto& port : list_ports())
    if (iequals(port.name, name)) return port;
  return std::nullopt;
}

}  // namespace vwin::spooler
