// Privilege names and LookupPrivilegeValue.
#include "system/privileges.h"

#include <array>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "securitybaseapi.h"
#include "winerror.h"

namespace vwin::security {
namespace {

struct Named {
  DWORD luid;
  std::u16string_view name;
};

// privilege_by_name scans this linearly, so the entries need no particular order.
constexpr std::array<Named, 34> kPrivileges = {{
    {2, u"SeCreateTokenPrivilege"},
    {3, u"SeAssignPrimaryTokenPrivilege"},
    {4, u"SeLockMemoryPrivilege"},
    {5, u"SeIncreaseQuotaPrivilege"},
    {6, u"SeMachineAccountPrivilege"},
    {7, u"SeTcbPrivilege"},
    {8, u"SeSecurityPrivilege"},
    {9, u"SeTakeOwnershipPrivilege"},
    {10, u"SeLoadDriverPrivilege"},
    {11, u"SeSystemProfilePrivilege"},
    {12, u"SeSystemtimePrivilege"},
    {13, u"SeProfileSingleProcessPrivilege"},
    {14, u"SeIncreaseBasePriorityPrivilege"},
    {15, u"SeCreatePagefilePrivilege"},
    {16, u"SeCreatePermanentPrivilege"},
    {17, u"SeBackupPrivilege"},
    {18, u"SeRestorePrivilege"},
    {19, u"SeShutdownPrivilege"},
    {20, u"SeDebugPrivilege"},
    {21, u"SeAuditPrivilege"},
    {22, u"SeSystemEnvironmentPrivilege"},
    {23, u"SeChangeNotifyPrivilege"},
    {24, u"SeRemoteShutdownPrivilege"},
    {25, u"SeUndockPrivilege"},
    {26, u"SeSyncAgentPrivilege"},
    {27, u"SeEnableDelegationPrivilege"},
    {28, u"SeManageVolumePrivilege"},
    {29, u"SeImpersonatePrivilege"},
    {30, u"SeCreateGlobalPrivilege"},
    {31, u"SeTrustedCredManAccessPrivilege"},
    {32, u"SeRelabelPrivilege"},
    {33, u"SeIncreaseWorkingSetPrivilege"},
    {34, u"SeTimeZonePrivilege"},
    {35, u"SeCreateSymbolicLinkPrivilege"},
}};

// privilege_exists hides luids at or above this value on a machine that reports a version before
// Vista. For example, 35 does not exist there.
constexpr DWORD kFirstVistaPrivilege = 31;

BOOL lookup(const WCHAR* system_name, const WCHAR* name, PLUID luid) {
  // Any non-empty computer name counts as remote and fails as an unavailable RPC server. A null or
  // empty name means the local machine.
  if (system_name && *system_name) {  // another computer
    SetLastError(RPC_S_SERVER_UNAVAILABLE);
    return FALSE;
  }
  if (!name || !luid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto value = privilege_by_name(wview(name));
  if (!value) {
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
  }
  *luid = LUID{*value, 0};
  return TRUE;
}

}  // namespace

bool privilege_exists(DWORD luid) {
  return luid < kFirstVistaPrivilege || !machine().before_vista();
}

std::optional<DWORD> privilege_by_name(std::u16string_view name) {
  for (const auto& privilege : kPrivileges)
    if (iequals(privilege.name, name) && privilege_exists(privilege.luid)) return privilege.luid;
  return std::nullopt;
}

}  // namespace vwin::security

extern "C" {

// Both narrow names are widened, so the A and W forms share one lookup and the same error codes.
BOOL WINAPI LookupPrivilegeValueA(LPCSTR lpSystemName, LPCSTR lpName, PLUID lpLuid) {
  const vwin::WideArg system_name(lpSystemName);
  const vwin::WideArg name(lpName);
  return vwin::security::lookup(system_name.get(), name.get(), lpLuid);
}

BOOL WINAPI LookupPrivilegeValueW(LPCWSTR lpSystemName, LPCWSTR lpName, PLUID lpLuid) {
  return vwin::security::lookup(lpSystemName, lpName, lpLuid);
}

}  // extern "C"
