/*
 * Lists the port monitors registered in the registry, each subkey name paired with its "Driver"
 * value, and finds one by case-insensitive name, rereading the registry on every lookup. It also
 * turns a monitor's Driver value into a path in the native system folder.
 */
#include "spooler/monitors.h"

#include "base/base.h"
#include "machine/machine.h"
#include "spooler/print_registry.h"

namespace vwin::spooler {

std::vector<MonitorRecord> list_monitors() {
  std::vector<MonitorRecord> monitors;
  for (const auto& name : subkeys_of(keys::monitors()))
    monitors.push_back({name, read_text(keys::monitor(name), u"Driver")});
  return monitors;
}

std::optional<MonitorRecord> find_monitor(std::u16string_view name) {
  // An empty name returns nullopt without reading the registry.
  if (name.empty()) return std::nullopt;
  for (auto& monitor : list_monitors())
    if (iequals(monitor.name, name)) return monitor;
  return std::nullopt;
}

bool is_platform_monitor(std::u16string_view name) {
  for (auto platform : {kLocalPortMonitor, kTcpPortMonitor, kUsbPortMonitor, kWsdPortMonitor})
    if (iequals(platform, name)) return true;
  return false;
}

std::optional<std::filesystem::path> monitor_dll_file(const MonitorRecord& monitor) {
  // A Driver value holding a backslash, slash or colon is refused, so only a bare file name can be
  // joined to the system folder; an empty value is refused too.
  if (monitor.dll.empty() || monitor.dll.find_first_of(u"\\/:") != std::u16string::npos) return std::nullopt;
  return host_path_unredirected(machine().system_dir() + u"\\" + monitor.dll);
}

}  // namespace vwin::spooler
