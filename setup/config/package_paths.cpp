/*
 * Builds package paths from the folder of the running program and picks the driver folder, series
 * file and INF by Windows width. PackagePath reads the program's location anew on each call. A
 * configuration value is checked with IsPlainFileName before it becomes part of a path.
 */
#include "package_paths.h"

#include "libloaderapi.h"
#include "processthreadsapi.h"
#include "setup_ini.h"
#include "windef.h"
#include "wow64apiset.h"

std::string PackageDirectory() {
  char module[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  // A truncated name comes back with length MAX_PATH, so it is treated as empty and the directory
  // becomes empty.
  std::string path(module, length < MAX_PATH ? length : 0);
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string PackagePath(std::string_view relative) {
  std::string path = PackageDirectory();
  path += '\\';
  path += relative;
  return path;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:") == std::string_view::npos;
}

bool IsWindows64() {
  using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
  // Looking IsWow64Process up by name lets the program run where the export is absent, and it then
  // counts as 32-bit.
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (!kernel) return false;
  auto isWow64 =
      reinterpret_cast<IsWow64ProcessFunction>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
  BOOL wow64 = FALSE;
  if (!isWow64 || !isWow64(GetCurrentProcess(), &wow64)) return false;
  return wow64 != FALSE;
}

const char* DriverFilesFolder(bool windows64) {
  return windows64 ? "W64" : "W32";
}

std::string SeriesFileRelativePath(SeriesIndex series, bool windows64) {
  static constexpr const char* kSeriesNames[] = {"setup_receipt", "setup_ticket", "setup_label", "setup_embedded"};
  // Out-of-range values get an empty path. For example, the ticket series on 64-bit gives
  // "DRVCONFIG\setup_ticket_64.ini".
  if (series < SeriesReceipt || series > SeriesEmbedded) return {};
  std::string path = "DRVCONFIG\\";
  path += kSeriesNames[series];
  path += windows64 ? "_64.ini" : ".ini";
  return path;
}

std::string ClassInstallInfRelativePath(bool windows64) {
  std::string base = ReadSetupString(kSetupIniRelativePath, kDeviceSection, "Inffilename", "err");
  std::string path = DriverFilesFolder(windows64);
  path += '\\';
  if (base == "err" || !IsPlainFileName(base)) return path + "Setup.inf";
  // For example, Inffilename "Printer" on 64-bit Windows gives "W64\Printer64.inf".
  return path + base + (windows64 ? "64.inf" : "32.inf");
}
