// AddMonitor, EnumMonitors and DeleteMonitor, A and W.
#include <filesystem>

#include "base/base.h"
#include "spooler/drivers.h"
#include "spooler/info_packer.h"
#include "spooler/info_types.h"
#include "spooler/loaded_dlls.h"
#include "spooler/ports.h"
#include "spooler/print_registry.h"
#include "spooler/printers.h"
#include "spooler/spooler_call.h"
#include "spooler/wide_input.h"

namespace vwin::spooler {
namespace {

// Monitors run in the native spooler: only the local environment is accepted.
DWORD check_environment(const WCHAR* name) {
  // An unknown environment and a non-local one both give ERROR_INVALID_ENVIRONMENT.
  auto environment = find_environment(name);
  return environment && is_local(*environment) ? ERROR_SUCCESS : ERROR_INVALID_ENVIRONMENT;
}

DWORD add_monitor(const WCHAR* server, DWORD level, const BYTE* info) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  // The level is checked before the pointer, so AddMonitorA can pass a zeroed structure for other
  // levels without it ever being read.
  if (level != 2) return ERROR_INVALID_LEVEL;
  if (!info) return ERROR_INVALID_PARAMETER;
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  const auto* request = reinterpret_cast<const MONITOR_INFO_2W*>(info);
  const MonitorRecord monitor{text_of(request->pName), text_of(request->pDLLName)};
  // A backslash would add a level to the monitor's registry key path, so names containing one are
  // refused.
  if (monitor.name.empty() || monitor.name.find(u'\\') != std::u16string::npos) return ERROR_INVALID_PARAMETER;
  if (DWORD error = check_environment(request->pEnvironment); error != ERROR_SUCCESS) return error;
  // The duplicate check comes before the DLL is looked up, so a second add reports that the
  // monitor is already installed even if its DLL has since gone.
  if (find_monitor(monitor.name)) return ERROR_PRINT_MONITOR_ALREADY_INSTALLED;
  auto file = monitor_dll_file(monitor);
  if (!file) return ERROR_INVALID_PARAMETER;
  std::error_code ec;
  // The DLL must already be present; the registry is written only after this check, so a monitor
  // is never registered without its file.
  if (!std::filesystem::is_regular_file(*file, ec)) return ERROR_MOD_NOT_FOUND;
  RegistryBatch batch;
  batch.set_text(keys::monitor(monitor.name), u"Driver", monitor.dll);
  if (LONG error = batch.apply(); error != ERROR_SUCCESS) return static_cast<DWORD>(error);
  // The DLL is held only once the registry entry is written, so a failed write leaves nothing
  // held.
  load_dll(*file);
  return ERROR_SUCCESS;
}

template <typename Info, typename Char>
void fill_monitor(Info& out, InfoPacker<Char>& packer, const MonitorRecord& monitor) {
  out.pName = packer.text(monitor.name);
  // The check is true only for layouts that have pDLLName (the level 2 records), so level 1
  // records get just the name.
  if constexpr (requires { out.pDLLName; }) {
    out.pEnvironment = packer.text(local_environment().name);
    out.pDLLName = packer.text(monitor.dll);
  }
}

template <typename Char, typename Info>
DWORD pack_monitors(const std::vector<MonitorRecord>& monitors, LPBYTE buffer, DWORD size, LPDWORD needed,
                    LPDWORD returned) {
  return pack_enumeration<Char>(buffer, size, needed, returned, monitors.size(), [&](InfoPacker<Char>& packer) {
    Info* records = packer.template records<Info>(monitors.size());
    for (std::size_t i = 0; i < monitors.size(); ++i) fill_monitor(records[i], packer, monitors[i]);
  });
}

template <typename Char>
DWORD enum_monitors(const WCHAR* server, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  const auto monitors = list_monitors();
  using T = InfoTypes<Char>;
  // Each level uses its own record layout, and the count and buffer sizing come from
  // pack_enumeration.
  if (level == 1) return pack_monitors<Char, typename T::MonitorInfo1>(monitors, buffer, size, needed, returned);
  if (level == 2) return pack_monitors<Char, typename T::MonitorInfo2>(monitors, buffer, size, needed, returned);
  return ERROR_INVALID_LEVEL;
}

// A monitor is in use while a printer prints to one of its ports or a driver names it as its language
// monitor.
bool monitor_in_use(const MonitorRecord& monitor) {
  // Ports are resolved once, and every printer is then checked against each of them.
  const auto ports = ports_of_monitor(monitor);
  for (const auto& printer : list_printers())
    for (const auto& port : ports)
      if (printer_uses_port(printer, port.name)) return true;
  // Only drivers of the local environment are checked, matching the rule that monitors exist only
  // there.
  for (const auto& driver : list_drivers(local_environment()))
    if (iequals(driver.monitor, monitor.name)) return true;
  return false;
}

DWORD delete_monitor(const WCHAR* server, const WCHAR* environment, const WCHAR* name) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  if (DWORD error = check_environment(environment); error != ERROR_SUCCESS) return error;
  // The name is matched through find_monitor; an unknown name gives ERROR_UNKNOWN_PRINT_MONITOR,
  // before any in-use check.
  auto monitor = find_monitor(wview(name));
  if (!monitor) return ERROR_UNKNOWN_PRINT_MONITOR;
  // Monitors that the platform provides are never deleted, even by an administrator.
  if (is_platform_monitor(monitor->name)) return ERROR_ACCESS_DENIED;
  if (monitor_in_use(*monitor)) return ERROR_PRINT_MONITOR_IN_USE;
  // The DLL stays loaded until the spooler restarts.
  RegistryBatch batch;
  // Removing the key unregisters the monitor, and the result of apply is returned as the call's
  // error code.
  batch.remove_key(keys::monitor(monitor->name));
  return static_cast<DWORD>(batch.apply());
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

BOOL WINAPI AddMonitorA(LPSTR pName, DWORD Level, LPBYTE pMonitors) {
  WideStrings strings;
  const WCHAR* server = strings.add(pName);
  // The zero-initialized structure is passed on for levels other than 2; add_monitor rejects those
  // before reading it.
  MONITOR_INFO_2W wide{};
  // The converted strings live in `strings`, which outlives the call below, so the wide pointers
  // stay valid while it runs.
  if (pMonitors && Level == 2) {
    const auto* ansi = reinterpret_cast<const MONITOR_INFO_2A*>(pMonitors);
    wide = {strings.add(ansi->pName), strings.add(ansi->pEnvironment), strings.add(ansi->pDLLName)};
  }
  // A null pMonitors stays null, so the wide and ANSI paths report the same error for it.
  return run_call([&] { return add_monitor(server, Level, pMonitors ? reinterpret_cast<BYTE*>(&wide) : nullptr); });
}

BOOL WINAPI AddMonitorW(LPWSTR pName, DWORD Level, LPBYTE pMonitors) {
  return run_call([&] { return add_monitor(pName, Level, pMonitors); });
}

BOOL WINAPI EnumMonitorsA(LPSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded,
                          LPDWORD pcReturned) {
  // The server name is converted before the call, and the ANSI records are then packed with char
  // strings.
  const WideArg server(pName);
  return run_call([&] { return enum_monitors<char>(server.get(), Level, pMonitor, cbBuf, pcbNeeded, pcReturned); });
}

BOOL WINAPI EnumMonitorsW(LPWSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded,
                          LPDWORD pcReturned) {
  return run_call([&] { return enum_monitors<WCHAR>(pName, Level, pMonitor, cbBuf, pcbNeeded, pcReturned); });
}

BOOL WINAPI DeleteMonitorA(LPSTR pName, LPSTR pEnvironment, LPSTR pMonitorName) {
  const WideArg server(pName), environment(pEnvironment), name(pMonitorName);
  return run_call([&] { return delete_monitor(server.get(), environment.get(), name.get()); });
}

BOOL WINAPI DeleteMonitorW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pMonitorName) {
  return run_call([&] { return delete_monitor(pName, pEnvironment, pMonitorName); });
}

}  // extern "C"
