// vwin sc: queries, starts and stops a service of the machine (the print spooler), as sc.exe does.
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "winsvc.h"

namespace vwin::cli {
namespace {

using namespace spool;

constexpr const char* kUsage = "vwin sc query|start|stop SERVICE";

void print_status(const std::string& name, const SERVICE_STATUS& status) {
  const bool running = status.dwCurrentState == SERVICE_RUNNING;
  // STATE is printed as its number with only two labels: RUNNING for SERVICE_RUNNING and STOPPED
  // for every other state, pending ones included. The text after the hex TYPE is fixed whatever
  // the value.
  std::cout << "SERVICE_NAME: " << name << "\n        TYPE               : " << std::hex << status.dwServiceType
            << std::dec << "  WIN32_OWN_PROCESS (interactive)\n        STATE              : " << status.dwCurrentState
            << "  " << (running ? "RUNNING" : "STOPPED") << "\n        WIN32_EXIT_CODE    : " << status.dwWin32ExitCode
            << "\n";
}

int act(SC_HANDLE service, const std::string& action, const std::string& name) {
  SERVICE_STATUS status{};
  BOOL done = FALSE;
  if (action == "query")
    done = QueryServiceStatus(service, &status);
  else if (action == "stop")
    done = ControlService(service, SERVICE_CONTROL_STOP, &status);
  else if (action == "start")
    done = StartServiceW(service, 0, nullptr) && QueryServiceStatus(service, &status);
  else
    return usage(kUsage);
  // An unknown action has already returned usage (exit 2) above, before any service call.
  if (!done) return fail(action + " " + name, GetLastError());
  print_status(name, status);
  return 0;
}

int sc(Context& context) {
  if (context.args.size() != 2) return usage(kUsage);
  const std::string& action = context.args[0];
  const std::string& name = context.args[1];
  // Connect access is enough to open a service by name; the rights that matter are asked of the
  // service itself.
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (!manager) return fail("OpenSCManager", GetLastError());
  SC_HANDLE service = OpenServiceW(manager, wide(name).c_str(), SERVICE_QUERY_STATUS | SERVICE_START | SERVICE_STOP);
  // Saved before act runs so that the failure message reports OpenService's error.
  const DWORD error = GetLastError();
  int result = service ? act(service, action, name) : fail("OpenService " + name, error);
  // The service handle is closed before the manager it came from, and only if it was opened.
  if (service) CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return result;
}

}  // namespace

VWIN_COMMAND({"sc", "query|start|stop SERVICE  the machine's services (Spooler)", sc, true});

}  // namespace vwin::cli
