/*
 * Reads the running Windows once through GetVersionExA and maps its platform, version and product
 * type to a radio id and family code for the OS page. For 5.2 it also uses the processor
 * architecture. IsRefusedWindows makes its own reading for the start-up refusal. The window
 * lookups try the titles of the three languages in order.
 */
#include "windows_detection.h"

#include "libloaderapi.h"
#include "sysinfoapi.h"
#include "winuser.h"

namespace {

struct VersionRow {
  DWORD major, minor;
  bool workstation;
  int radioId, code;
};

// The processor architecture of the machine: GetNativeSystemInfo where Windows has it, else
// GetSystemInfo.
WORD ProcessorArchitecture() {
  SYSTEM_INFO info{};
  using NativeInfo = void(WINAPI*)(LPSYSTEM_INFO);
  // Looked up at run time, so the program still starts on Windows without GetNativeSystemInfo. In
  // a 32-bit process on 64-bit Windows, only the native call reports AMD64.
  const auto native = reinterpret_cast<NativeInfo>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetNativeSystemInfo")));
  if (native)
    native(&info);
  else
    ::GetSystemInfo(&info);
  return info.wProcessorArchitecture;
}

DetectedWindows DetectNt(const OSVERSIONINFOEXA& version) {
  const DWORD major = version.dwMajorVersion, minor = version.dwMinorVersion;
  const bool workstation = version.wProductType == VER_NT_WORKSTATION;
  if (major == 4) return {1027, 1};
  if (major == 5 && minor == 0) return {1028, 2};
  if (major == 5 && minor == 1) return {1029, 3};
  if (major == 5 && minor == 2) {
    // 5.2 on a 64-bit workstation counts like 5.1, with radio 1029 and code 3; any other 5.2 gives
    // radio 1075 and code 4.
    if (workstation && ProcessorArchitecture() == PROCESSOR_ARCHITECTURE_AMD64) return {1029, 3};
    return {1075, 4};
  }
  // 6.0 to 6.2 are split by product type. Servers of 6.0 and 6.1 share radio 1077 and code 6.
  if (major == 6 && minor == 0) return workstation ? DetectedWindows{1076, 5} : DetectedWindows{1077, 6};
  if (major == 6 && minor == 1) return workstation ? DetectedWindows{1078, 7} : DetectedWindows{1077, 6};
  if (major == 6 && minor == 2) return workstation ? DetectedWindows{1079, 8} : DetectedWindows{1080, 9};
  if ((major == 6 && minor > 2) || (major > 6 && minor > 2)) return {1079, 8};
  return {0, 0};
}

bool ReadVersion(OSVERSIONINFOEXA& version) {
  version = {};
  // The size makes GetVersionExA fill the extended fields, among them the wProductType that
  // DetectNt reads.
  version.dwOSVersionInfoSize = sizeof(version);
  return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version)) != FALSE;
}

HWND FindFirstWindow(std::initializer_list<const char16_t*> titles) {
  for (const char16_t* title : titles)
    if (HWND found = ::FindWindowW(nullptr, title)) return found;
  return nullptr;
}

}  // namespace

DetectedWindows DetectWindows() {
  OSVERSIONINFOEXA version{};
  // A failed read is reported as unidentified, the same as an unknown platform.
  if (!ReadVersion(version)) return {0, 0, false};
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
    return version.dwMinorVersion != 0 ? DetectedWindows{1026, 0} : DetectedWindows{0, 0};
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return DetectNt(version);
  return {0, 0, false};
}

OsType InstallOsType(const DetectedWindows& detected) {
  // Codes 8 and 9 become 7; for example, code 9 installs as OsType 7.
  return static_cast<OsType>(detected.code > 7 ? 7 : detected.code);
}

bool IsRefusedWindows() {
  OSVERSIONINFOEXA version{};
  // A version that cannot be read is not refused.
  if (!ReadVersion(version)) return false;
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return version.dwMinorVersion != 0;
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 4;
}

HWND FindSetupWindow() {
  return FindFirstWindow({u"Drivane", u"打印机驱动安装程序", u"Setup do Driver da Impressora"});
}

HWND FindUninstallerWindow() {
  return FindFirstWindow({u"Uninstall", u"打印机卸载程序", u"Desinstalar"});
}
