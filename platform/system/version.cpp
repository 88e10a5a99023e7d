// GetVersion and GetVersionEx from the machine's configuration.
#include <cstring>
#include <string>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "sysinfoapi.h"
#include "winerror.h"

namespace {

// "Service Pack 3" -> 3; no service pack -> 0.
WORD service_pack_major(const std::string& csd) {
  const auto digit = csd.find_first_of("0123456789");
  // std::stoi reads only the digits that start at the first one, so "SP2a" gives 2. Text with no
  // digit gives 0.
  return digit == std::string::npos ? 0 : static_cast<WORD>(std::stoi(csd.substr(digit)));
}

// Suites the platform reports for a plain installation: terminal services in single-user mode from XP on,
// full terminal services on servers.
WORD suite_mask(const vwin::MachineConfig& config) {
  // Version 5.0 reports no suites.
  if (config.major == 5 && config.minor == 0) return 0;
  return config.product_type == vwin::ProductType::server ? VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS
                                                          : VER_SUITE_SINGLEUSERTS;
}

template <typename Record, typename Extended>
bool accepted_size(const Record* info) {
  // Only the exact basic or extended record size is accepted. Any other size fails with
  // ERROR_INSUFFICIENT_BUFFER, including a larger one.
  if (info->dwOSVersionInfoSize == sizeof(Record) || info->dwOSVersionInfoSize == sizeof(Extended)) return true;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return false;
}

// Fills the fields shared by the A and W records; the CSD text is the caller's.
template <typename Record, typename Extended>
void fill_version(Record* info) {
  const auto& config = vwin::machine().config();
  info->dwMajorVersion = config.major;
  info->dwMinorVersion = config.minor;
  info->dwBuildNumber = config.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // Extended fields are written only when the caller declared the extended size, because a basic
  // record has no room for them.
  if (info->dwOSVersionInfoSize != sizeof(Extended)) return;
  auto* ex = reinterpret_cast<Extended*>(info);
  ex->wServicePackMajor = service_pack_major(config.service_pack);
  ex->wServicePackMinor = 0;
  ex->wSuiteMask = suite_mask(config);
  ex->wProductType = config.product_type == vwin::ProductType::server ? VER_NT_SERVER : VER_NT_WORKSTATION;
  ex->wReserved = 0;
}

}  // namespace

extern "C" {

DWORD WINAPI GetVersion() {
  const auto& config = vwin::machine().config();
  // The build number (15 bits) goes in the high word, minor in bits 8 to 15 and major in the low
  // byte, leaving the top bit clear. For example, 5.1 build 2600 gives 0x0A280105.
  return (config.build & 0x7fff) << 16 | (config.minor & 0xff) << 8 | (config.major & 0xff);
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
  if (!accepted_size<OSVERSIONINFOA, OSVERSIONINFOEXA>(lpVersionInformation)) return FALSE;
  fill_version<OSVERSIONINFOA, OSVERSIONINFOEXA>(lpVersionInformation);
  // The service-pack text is converted to ANSI by way of UTF-16.
  const std::string csd = vwin::wide_to_ansi(vwin::to_utf16(vwin::machine().config().service_pack));
  // Zeroing the array and copying at most size - 1 characters keeps the text terminated, cutting
  // off anything longer.
  std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
  csd.copy(lpVersionInformation->szCSDVersion, sizeof lpVersionInformation->szCSDVersion - 1);
  return TRUE;
}

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
  if (!accepted_size<OSVERSIONINFOW, OSVERSIONINFOEXW>(lpVersionInformation)) return FALSE;
  fill_version<OSVERSIONINFOW, OSVERSIONINFOEXW>(lpVersionInformation);
  const std::u16string csd = vwin::to_utf16(vwin::machine().config().service_pack);
  std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
  // std::size counts WCHARs rather than bytes, so the wide copy also leaves room for the
  // terminator.
  csd.copy(lpVersionInformation->szCSDVersion, std::size(lpVersionInformation->szCSDVersion) - 1);
  return TRUE;
}

}  // extern "C"
