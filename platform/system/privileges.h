// The privileges the platform defines, by name and locally unique identifier (LUID low part; the
// high part is 0).
#pragma once

#include <optional>
#include <string_view>

#include "windef.h"

namespace vwin::security {

enum Privilege : DWORD {
  kIncreaseQuota = 5,
  kSecurity = 8,
  kTakeOwnership = 9,
  kLoadDriver = 10,
  kSystemProfile = 11,
  kSystemtime = 12,
  kProfileSingleProcess = 13,
  kIncreaseBasePriority = 14,
  kCreatePagefile = 15,
  kBackup = 17,
  kRestore = 18,
  kShutdown = 19,
  kDebug = 20,
  kSystemEnvironment = 22,
  kChangeNotify = 23,
  kRemoteShutdown = 24,
  kUndock = 25,
  kManageVolume = 28,
  kImpersonate = 29,
  kCreateGlobal = 30,
  kIncreaseWorkingSet = 33,
  kTimeZone = 34,
  kCreateSymbolicLink = 35,
};

// The privilege of that name (without regard to case) on the attached machine's version.
std::optional<DWORD> privilege_by_name(std::u16string_view name);
// Whether the privilege exists on the attached machine's version (those from 31 on came with Vista).
bool privilege_exists(DWORD luid);

}  // namespace vwin::security
