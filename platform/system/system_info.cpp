// Processor and memory information as the calling process sees it (GetSystemInfo) and as the machine is
// (GetNativeSystemInfo), and the WOW64 queries.
#include <algorithm>
#include <thread>

#include "errhandlingapi.h"
#include "machine/machine.h"
#include "processthreadsapi.h"
#include "securitybaseapi.h"
#include "sysinfoapi.h"
#include "winerror.h"
#include "wow64apiset.h"

namespace {

constexpr DWORD kPageSize = 4096;
constexpr DWORD kAllocationGranularity = 65536;

DWORD processor_count(bool process_is_64_bit) {
  const DWORD limit = process_is_64_bit ? 64 : 32;
  // hardware_concurrency returns 0 when the count is unknown, and the clamp turns that into 1. A
  // 32-bit process sees at most 32 processors, so its mask fits in 32 bits.
  return std::clamp<DWORD>(std::thread::hardware_concurrency(), 1, limit);
}

// report_x64 chooses only the architecture and processor type. The address range and processor
// count follow the caller's own bitness, so a 32-bit process on an x64 machine gets x64 from
// GetNativeSystemInfo but 32-bit limits.
void fill_system_info(SYSTEM_INFO* info, bool report_x64) {
  const bool process_is_64_bit = vwin::process_bitness() == vwin::Bitness::b64;
  *info = SYSTEM_INFO{};
  info->wProcessorArchitecture = report_x64 ? PROCESSOR_ARCHITECTURE_AMD64 : PROCESSOR_ARCHITECTURE_INTEL;
  info->dwPageSize = kPageSize;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(process_is_64_bit ? 0x7FFFFFFEFFFFull : 0x7FFEFFFFull);
  info->dwNumberOfProcessors = processor_count(process_is_64_bit);
  // Example: 4 processors give (1 << 4) - 1 = 0xF. A shift by 64 is undefined, so the next line
  // sets every bit for that case.
  info->dwActiveProcessorMask = (DWORD_PTR{1} << info->dwNumberOfProcessors) - 1;
  if (info->dwNumberOfProcessors == 64) info->dwActiveProcessorMask = ~DWORD_PTR{0};
  info->dwProcessorType = report_x64 ? PROCESSOR_AMD_X8664 : PROCESSOR_INTEL_PENTIUM;
  info->dwAllocationGranularity = kAllocationGranularity;
  info->wProcessorLevel = 6;
  info->wProcessorRevision = 0x3a09;
}

// The redirection calls work only inside a WOW64 process; elsewhere they fail with
// ERROR_INVALID_FUNCTION.
bool check_wow64_caller() {
  if (vwin::is_wow64_process()) return true;
  SetLastError(ERROR_INVALID_FUNCTION);
  return false;
}

}  // namespace

extern "C" {

void WINAPI GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
  fill_system_info(lpSystemInfo, vwin::process_bitness() == vwin::Bitness::b64);
}

void WINAPI GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
  fill_system_info(lpSystemInfo, vwin::machine().is_x64());
}

BOOL WINAPI IsWow64Process(HANDLE hProcess, PBOOL Wow64Process) {
  // Only the current-process pseudo handle is accepted.
  if (hProcess != GetCurrentProcess()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!Wow64Process) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  *Wow64Process = vwin::is_wow64_process() ? TRUE : FALSE;
  return TRUE;
}

// The old value is opaque to the caller: NULL when redirection was on, non-NULL when it was off.
BOOL WINAPI Wow64DisableWow64FsRedirection(PVOID* OldValue) {
  if (!check_wow64_caller()) return FALSE;
  if (!OldValue) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  *OldValue = vwin::fs_redirection_enabled() ? nullptr : reinterpret_cast<PVOID>(1);
  vwin::set_fs_redirection_enabled(false);
  return TRUE;
}

BOOL WINAPI Wow64RevertWow64FsRedirection(PVOID OlValue) {
  if (!check_wow64_caller()) return FALSE;
  // A null value re-enables redirection; any other value leaves it disabled.
  vwin::set_fs_redirection_enabled(OlValue == nullptr);
  return TRUE;
}

BOOLEAN WINAPI Wow64EnableWow64FsRedirection(BOOLEAN Wow64FsEnableRedirection) {
  if (!check_wow64_caller()) return FALSE;
  vwin::set_fs_redirection_enabled(Wow64FsEnableRedirection != 0);
  return TRUE;
}

}  // extern "C"
