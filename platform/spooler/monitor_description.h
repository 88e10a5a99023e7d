// How a port monitor that a package installs names the ports it provides. The spooler does not run a
// monitor's code; it reads a description that travels with the monitor's DLL file, so it survives the
// copy into the system folder and a renamed DLL:
//
//  - a file beside the DLL, named like it with ".ports" added (KVPORT.DLL.ports), or else
//  - a text block inside the DLL file itself, starting with the line "[vwin port monitor]" and ending at
//    the first NUL byte (a string constant in the library's data).
//
// The description is lines of key=value:
//   Ports=KVCOM1:,KVCOM2:                        fixed port names, separated by commas
//   PortsFromKey=HKLM\SOFTWARE\VELTRAN\PORTNAME  every value name of that key (native view) names a port;
//                                                the line may repeat
//   Description=Serial port                      the ports' description (default: the monitor's name)
// A monitor without a description provides no ports, as a language monitor does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vwin::spooler {

inline constexpr std::string_view kMonitorDescriptionMarker = "[vwin port monitor]";

struct MonitorDescription {
  std::vector<std::u16string> ports;
  std::vector<std::u16string> port_keys;  // below HKEY_LOCAL_MACHINE
  std::u16string description;
};

MonitorDescription parse_monitor_description(std::string_view text);
std::optional<MonitorDescription> read_monitor_description(const std::filesystem::path& dll);

// The ports a description names now (the keys it names are read at each call).
std::vector<std::u16string> described_ports(const MonitorDescription& description);

}  // namespace vwin::spooler
