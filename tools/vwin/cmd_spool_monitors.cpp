// vwin prnmon: lists, adds and deletes port monitors ("-a -m NAME -f DLL" with the DLL in the system
// folder), in the style of the platform's printer management scripts.
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

using namespace spool;

// Usage text: list, add a monitor from a DLL, or delete one.
constexpr const char* kUsage = "vwin prnmon -l | -a -m MONITOR -f DLL | -d -m MONITOR";

// Level 2 gives each monitor's name, environment and DLL name, printed as one block per monitor.
int list() {
  std::vector<BYTE> storage;
  std::vector<MONITOR_INFO_2W> monitors;
  if (!enumerate<MONITOR_INFO_2W>(
          [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
            return EnumMonitorsW(nullptr, 2, buffer, size, needed, returned);
          },
          storage, monitors))
    return fail("EnumMonitors", GetLastError());
  for (const auto& m : monitors)
    std::cout << "Monitor name " << narrow(m.pName) << "\nEnvironment " << narrow(m.pEnvironment) << "\nDLL "
              << narrow(m.pDLLName) << "\n\n";
  std::cout << "Number of monitors enumerated " << monitors.size() << "\n";
  return 0;
}

int add(const std::string& name, const std::string& dll) {
  std::u16string wide_name = wide(name), wide_dll = wide(dll);
  // The environment is a null pointer, so the monitor is added for the caller's environment. The
  // DLL name is passed as given.
  MONITOR_INFO_2W info{wide_name.data(), nullptr, wide_dll.data()};
  if (!AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) return fail("AddMonitor " + name, GetLastError());
  std::cout << "Added monitor " << name << "\n";
  return 0;
}

int remove(const std::string& name) {
  // The temporary from wide(name) lives until the end of the full expression, so c_str stays valid
  // during the call.
  if (!DeleteMonitorW(nullptr, nullptr, const_cast<WCHAR*>(wide(name).c_str())))
    return fail("DeleteMonitor " + name, GetLastError());
  std::cout << "Deleted monitor " << name << "\n";
  return 0;
}

int prnmon(Context& context) {
  // -s is accepted but never read.
  const Switches s(context.args, {"-m", "-f", "-s"});
  if (!s.ok()) return usage(kUsage);
  if (s.has("-l")) return list();
  // -a needs both -m and -f. -d needs -m. Anything else shows the usage text.
  if (s.has("-a") && s.value("-m") && s.value("-f")) return add(*s.value("-m"), *s.value("-f"));
  if (s.has("-d") && s.value("-m")) return remove(*s.value("-m"));
  return usage(kUsage);
}

}  // namespace

VWIN_COMMAND({"prnmon", "-l | -a -m MONITOR -f DLL | -d -m MONITOR  port monitors", prnmon, true});

}  // namespace vwin::cli
