/*
 * Maps a Windows version record to the setup program's OsType family and derives uninstall section
 * names from that family. DetectOsType reads the record with GetVersionExA and passes the
 * platform, version and product type to OsTypeOfVersion, which sends NT records through NtFamily.
 * For version 5.2 only, it also passes the native processor architecture. UninstallSectionSuffix
 * and OsSectionName turn a family into the suffix of a component's section, and IsWow64Host asks
 * kernel32 whether this process runs under WOW64.
 */
#include "os_family.h"

#include "libloaderapi.h"
#include "processthreadsapi.h"
#include "sysinfoapi.h"

namespace {

// GetNativeSystemInfo where kernel32 exports it, else GetSystemInfo.
WORD ProcessorArchitecture() {
  SYSTEM_INFO info{};
  using NativeInfo = void(WINAPI*)(LPSYSTEM_INFO);
  // In a WOW64 process GetSystemInfo reports an x86 processor, so the native call is what lets XP
  // x64 be told apart from Server 2003 below.
  const auto native = reinterpret_cast<NativeInfo>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetNativeSystemInfo")));
  if (native)
    native(&info);
  else
    ::GetSystemInfo(&info);
  return info.wProcessorArchitecture;
}

OsType NtFamily(DWORD major, DWORD minor, bool workstation, WORD architecture) {
  if (major == 4) return minor == 0 ? OsTypeNT : OsType98;
  if (major == 5) {
    if (minor == 0) return OsType2000;
    if (minor == 1) return OsTypeXP;
    // Version 5.2 covers both Server 2003 and XP x64: only a workstation on AMD64 counts as XP, so
    // a 32-bit workstation with 5.2 gives OsType2003.
    if (minor == 2) return workstation && architecture == PROCESSOR_ARCHITECTURE_AMD64 ? OsTypeXP : OsType2003;
    return OsType98;
  }
  if (major == 6) {
    if (minor == 0) return workstation ? OsTypeVista : OsType2008;
    if (minor == 1) return workstation ? OsTypeWin7 : OsType2008;
    return OsTypeWin7;
  }
  // Versions above 6 are told apart by their minor number alone: 10.0 gives OsType98 because 0 is
  // not above 2, and so do unmatched versions such as 3.51 on the line below.
  if (major > 6) return minor > 2 ? OsTypeWin7 : OsType98;
  return OsType98;
}

}  // namespace

OsType OsTypeOfVersion(DWORD platformId, DWORD major, DWORD minor, BYTE productType, WORD architecture) {
  if (platformId == VER_PLATFORM_WIN32_WINDOWS) return OsType98;
  if (platformId != VER_PLATFORM_WIN32_NT) return OsTypeXP;
  return NtFamily(major, minor, productType == VER_NT_WORKSTATION, architecture);
}

OsType DetectOsType() {
  OSVERSIONINFOEXA version{};
  version.dwOSVersionInfoSize = sizeof(version);
  // A failed query falls back to OsType98, the same family that unknown versions get.
  if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))) return OsType98;
  const WORD architecture =
      version.dwMajorVersion == 5 && version.dwMinorVersion == 2 ? ProcessorArchitecture() : WORD{0};
  return OsTypeOfVersion(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion, version.wProductType,
                         architecture);
}

const char* UninstallSectionSuffix(OsType os) {
  static constexpr const char* kSuffixes[] = {".98", ".NT", ".2K", ".2K", ".2003", ".Vista", ".2008", ".Win7"};
  // The table is indexed by the family's value, so OsType2000 and OsTypeXP both get .2K; any value
  // outside OsType98..OsTypeWin7 gets an empty suffix instead of reading past the table.
  return os >= OsType98 && os <= OsTypeWin7 ? kSuffixes[os] : "";
}

std::string OsSectionName(std::string_view name, OsType os) {
  std::string section;
  for (const char c : name)
    if (c != ' ') section += c;
  return section + UninstallSectionSuffix(os);
}

bool IsWow64Host() {
  char system[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryA(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const std::string kernelPath = std::string(system) + "\\kernel32.dll";
  // kernel32.dll is loaded by its full system-directory path, so a kernel32.dll in the current
  // folder is not picked up; the module is freed after the single query.
  HMODULE kernel = ::LoadLibraryA(kernelPath.c_str());
  if (!kernel) return false;
  using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
  const auto query =
      reinterpret_cast<IsWow64ProcessFunction>(reinterpret_cast<void*>(::GetProcAddress(kernel, "IsWow64Process")));
  BOOL wow64 = FALSE;
  // A missing IsWow64Process export and a failing call both count as not WOW64.
  const bool answered = query && query(::GetCurrentProcess(), &wow64);
  ::FreeLibrary(kernel);
  return answered && wow64 != FALSE;
}
