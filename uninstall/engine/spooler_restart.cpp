/*
 * Restarts the spooler after a removal, and restarts the machine once the process token's shutdown
 * privilege is enabled.
 */
#include "spooler_restart.h"

#include <string>

#include "errhandlingapi.h"
#include "handleapi.h"
#include "processthreadsapi.h"
#include "removal_context.h"
#include "securitybaseapi.h"
#include "spooler_service.h"
#include "winuser_shutdown.h"

void RestartSpoolerAfterRemoval() {
  SendSpoolerStop();
  Wait(2000);
  std::string ignored;
  StartSpooler(ignored);
}

bool RestartComputer() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // AdjustTokenPrivileges can report success without assigning the privilege
  // (ERROR_NOT_ALL_ASSIGNED), so the last error is checked as well.
  bool enabled = ::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid) &&
                 ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                 ::GetLastError() == ERROR_SUCCESS;
  ::CloseHandle(token);
  return enabled && ::ExitWindowsEx(EWX_REBOOT, 0);
}
