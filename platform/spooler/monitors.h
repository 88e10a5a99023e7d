// The port monitors registered with the spooler: one key per monitor under Control\Print\Monitors with
// its DLL in the "Driver" value. The platform's own monitors come with the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin::spooler {

inline constexpr std::u16string_view kLocalPortMonitor = u"Local Port";
inline constexpr std::u16string_view kTcpPortMonitor = u"Standard TCP/IP Port";
inline constexpr std::u16string_view kUsbPortMonitor = u"USB Monitor";
inline constexpr std::u16string_view kWsdPortMonitor = u"WSD Port";

struct MonitorRecord {
  std::u16string name;
  std::u16string dll;  // file name in the system folder
};

std::vector<MonitorRecord> list_monitors();
std::optional<MonitorRecord> find_monitor(std::u16string_view name);
bool is_platform_monitor(std::u16string_view name);

// The monitor's DLL on disk: the native system folder, whatever the calling process's bitness.
std::optional<std::filesystem::path> monitor_dll_file(const MonitorRecord& monitor);

}  // namespace vwin::spooler
