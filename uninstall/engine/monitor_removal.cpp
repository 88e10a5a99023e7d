/*
 * Removes one of the maker's port monitors. The spooler deletion is retried once after a spooler
 * restart. The setup records for USB monitors, the monitor's leftover key under Monitors and its
 * DLLs follow. The names to clean up come from the list file's section for this monitor and OS;
 * the key name is read before the monitor is deleted. Each outcome is logged through the context.
 */
#include "monitor_removal.h"

#include <algorithm>

#include "entry_list.h"
#include "errhandlingapi.h"
#include "os_family.h"
#include "spooler_restart.h"
#include "sysinfoapi.h"
#include "system_records.h"
#include "uninstall_texts.h"
#include "winerror.h"
#include "winspool.h"

namespace {

constexpr char kMonitorsKey[] = "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\PRINT\\MONITORS\\";

bool DeleteMonitorOnce(const std::string& name) {
  return ::DeleteMonitorA(const_cast<LPSTR>(""), nullptr, const_cast<LPSTR>(name.c_str())) != FALSE;
}

// The monitor's DLL files in the system folder, those still named by another monitor kept.
void DeleteMonitorDlls(const std::string& section, const RemovalContext& context) {
  char system[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryA(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    context.log("Get system Directory error.");
    return;
  }
  std::vector<const char*> keys = {"MonitorPDLLName", "MONitorPUIDLLName"};
  // Only sections whose name contains "USB" add the USB monitor DLL key. The key names are read
  // exactly as written, mixed case included.
  if (section.find("USB") != std::string::npos) keys.push_back("USBMONitorDLLName");
  for (const char* key : keys) {
    const std::string dll = context.ini.Read(section, key);
    // NamesPlainFile gates the name before it is joined to the system folder. A DLL that another
    // installed monitor still names is kept.
    if (NamesPlainFile(dll) && !MonitorDllStillRegistered(dll)) DeleteFileIn(system, dll, context.host64);
  }
}

}  // namespace

bool RemoveMonitor(const std::string& name, const RemovalContext& context) {
  context.log(MessageWithName("IDS_DELETING1", name));
  const std::string section = OsSectionName(name, context.os);
  const std::string monitorKey = context.ini.Read(section, "USBMONitorName");
  // The first failure restarts the spooler and waits 500 ms before a single retry. Only the
  // retry's error chooses between the in-use message and the general one.
  if (!DeleteMonitorOnce(name)) {
    RestartSpoolerAfterRemoval();
    Wait(500);
    if (!DeleteMonitorOnce(name)) {
      const DWORD error = ::GetLastError();
      context.log(MessageWithName(error == ERROR_PRINT_MONITOR_IN_USE ? "IDS_USING" : "IDS_ERR_UNINSTALL", name));
      Wait(100);
      return false;
    }
  }
  // Matched on the monitor's own name, not on the section's name.
  if (name.find("USB") != std::string::npos) {
    DeleteMachineLeafKey("SOFTWARE\\VELTRAN\\INSTALLPRINTER", context.host64);
    DeleteMachineLeafKey("SOFTWARE\\VELTRAN\\PORTNAME", context.host64);
  }
  RestartSpoolerAfterRemoval();
  Wait(500);
  // A plain key name only (the value is joined to the Monitors key), and never the key of a monitor that
  // is still installed: that one belongs to someone else.
  const auto installed = InstalledMonitorNames();
  if (NamesPlainFile(monitorKey) && std::find(installed.begin(), installed.end(), monitorKey) == installed.end())
    DeleteMachineLeafKey(kMonitorsKey + monitorKey, context.host64);
  DeleteMonitorDlls(section, context);
  context.log(MessageWithName("IDS_SUCCESS", name));
  return true;
}
