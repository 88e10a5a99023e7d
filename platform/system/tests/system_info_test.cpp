// GetSystemInfo, GetNativeSystemInfo, IsWow64Process and file-system redirection across machine kinds.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "sysinfoapi.h"
#include "system_test_support.h"
#include "winerror.h"
#include "wow64apiset.h"

namespace vwin::testing {
namespace {

// One row per machine kind. It holds what GetSystemInfo reports for the process, what
// GetNativeSystemInfo reports for the machine, the IsWow64Process answer and the outcome of both
// redirection calls.
struct ArchitectureCase {
  const char* name;
  MachineSpec machine;
  WORD process_architecture;
  DWORD process_type;
  WORD native_architecture;
  BOOL wow64;
  // Wow64DisableWow64FsRedirection: its result and last error.
  BOOL disable_result;
  // kSentinel here means the call must leave the last error as the test set it, which is what a
  // successful call does.
  DWORD disable_error;
};

// Only the two rows with a 32-bit process on an x64 machine are WOW64. Only those rows show an
// Intel process on an AMD64 machine and expect the redirection calls to succeed. Every other row
// expects both calls to fail with ERROR_INVALID_FUNCTION.
const ArchitectureCase kArchitectureCases[] = {
    {"xp_x86",
     {.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32},
     PROCESSOR_ARCHITECTURE_INTEL,
     PROCESSOR_INTEL_PENTIUM,
     PROCESSOR_ARCHITECTURE_INTEL,
     FALSE,
     FALSE,
     ERROR_INVALID_FUNCTION},
    {"win2000",
     {.os = "2000", .arch = Arch::x86, .bitness = Bitness::b32},
     PROCESSOR_ARCHITECTURE_INTEL,
     PROCESSOR_INTEL_PENTIUM,
     PROCESSOR_ARCHITECTURE_INTEL,
     FALSE,
     FALSE,
     ERROR_INVALID_FUNCTION},
    {"win7_wow64",
     {.os = "7", .arch = Arch::x64, .bitness = Bitness::b32},
     PROCESSOR_ARCHITECTURE_INTEL,
     PROCESSOR_INTEL_PENTIUM,
     PROCESSOR_ARCHITECTURE_AMD64,
     TRUE,
     TRUE,
     kSentinel},
    {"win7_native",
     {.os = "7", .arch = Arch::x64, .bitness = Bitness::b64},
     PROCESSOR_ARCHITECTURE_AMD64,
     PROCESSOR_AMD_X8664,
     PROCESSOR_ARCHITECTURE_AMD64,
     FALSE,
     FALSE,
     ERROR_INVALID_FUNCTION},
    {"server2012_wow64",
     {.os = "2012", .arch = Arch::x64, .bitness = Bitness::b32},
     PROCESSOR_ARCHITECTURE_INTEL,
     PROCESSOR_INTEL_PENTIUM,
     PROCESSOR_ARCHITECTURE_AMD64,
     TRUE,
     TRUE,
     kSentinel},
    {"win81_x86",
     {.os = "8.1", .arch = Arch::x86, .bitness = Bitness::b32},
     PROCESSOR_ARCHITECTURE_INTEL,
     PROCESSOR_INTEL_PENTIUM,
     PROCESSOR_ARCHITECTURE_INTEL,
     FALSE,
     FALSE,
     ERROR_INVALID_FUNCTION},
};

class ArchitectureTest : public ::testing::TestWithParam<ArchitectureCase> {
 protected:
  // As a member, the machine is built from the row's spec before each test body runs and lives
  // until that test ends.
  TempMachine machine_{GetParam().machine};
};

// Page size and allocation granularity are the same in every row. The processor count is only
// checked to be at least one.
TEST_P(ArchitectureTest, SystemInfoSeesTheProcess) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, GetParam().process_architecture);
  EXPECT_EQ(info.dwProcessorType, GetParam().process_type);
  EXPECT_EQ(info.dwPageSize, 4096u);
  EXPECT_EQ(info.dwAllocationGranularity, 65536u);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
}

TEST_P(ArchitectureTest, NativeSystemInfoSeesTheMachine) {
  SYSTEM_INFO info;
  GetNativeSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, GetParam().native_architecture);
}

TEST_P(ArchitectureTest, IsWow64Process) {
  // 0x55 is neither TRUE nor FALSE, so a call that never writes the output fails the comparison.
  // The sentinel then shows that success leaves the last error alone.
  BOOL wow64 = 0x55;
  SetLastError(kSentinel);
  EXPECT_EQ(IsWow64Process(GetCurrentProcess(), &wow64), TRUE);
  EXPECT_EQ(wow64, GetParam().wow64);
  EXPECT_EQ(GetLastError(), kSentinel);
}

// The revert gets whatever `old` holds after the disable call. It must succeed or fail exactly as
// the disable did, with the same last error.
TEST_P(ArchitectureTest, RedirectionCalls) {
  PVOID old = reinterpret_cast<PVOID>(0x55);
  SetLastError(kSentinel);
  EXPECT_EQ(Wow64DisableWow64FsRedirection(&old), GetParam().disable_result);
  EXPECT_EQ(GetLastError(), GetParam().disable_error);
  SetLastError(kSentinel);
  EXPECT_EQ(Wow64RevertWow64FsRedirection(old), GetParam().disable_result);
  EXPECT_EQ(GetLastError(), GetParam().disable_error);
}

// CaseName gives each instance its row's name, for example
// Machines/ArchitectureTest.IsWow64Process/win7_wow64.
INSTANTIATE_TEST_SUITE_P(Machines, ArchitectureTest, ::testing::ValuesIn(kArchitectureCases), CaseName());

TEST(IsWow64ProcessHandle, OtherHandlesAreInvalid) {
  TempMachine machine;
  BOOL wow64 = FALSE;
  SetLastError(kSentinel);
  // 0x1234 was never returned by any call, so it is not a process handle the emulation knows.
  EXPECT_EQ(IsWow64Process(reinterpret_cast<HANDLE>(0x1234), &wow64), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// In a WOW64 process, System32 leads to SysWOW64 until the thread turns redirection off.
class RedirectionTest : public ::testing::Test {
 protected:
  // Same spec as the win7_wow64 row, so redirection is on when each test starts.
  TempMachine machine_{MachineSpec{.os = "7", .arch = Arch::x64, .bitness = Bitness::b32}};

  static std::string system32_leads_to() {
    // Maps a guest path below System32 to the host and returns the name of the host directory that
    // holds drivers, e.g. "SysWOW64" while redirected. The result of host_path is dereferenced
    // unchecked, so the mapping must succeed.
    return host_path(u"C:\\Windows\\System32\\drivers")->parent_path().filename().string();
  }
};

TEST_F(RedirectionTest, DisableAndRevert) {
  EXPECT_EQ(system32_leads_to(), "SysWOW64");
  // Preset to 0x55 so the test can see that the call overwrites it: a null previous state stands
  // for "redirection was on".
  PVOID old = reinterpret_cast<PVOID>(0x55);
  ASSERT_EQ(Wow64DisableWow64FsRedirection(&old), TRUE);
  EXPECT_EQ(old, nullptr);
  EXPECT_EQ(system32_leads_to(), "System32");
  ASSERT_EQ(Wow64RevertWow64FsRedirection(old), TRUE);
  EXPECT_EQ(system32_leads_to(), "SysWOW64");
}

// The second disable hands back a non-null state for "already off". Reverting to it keeps
// redirection off, and only the outer value turns it back on, so the value passed to revert
// decides the state.
TEST_F(RedirectionTest, NestedDisableRestoresTheOuterState) {
  PVOID outer = nullptr;
  PVOID inner = nullptr;
  ASSERT_EQ(Wow64DisableWow64FsRedirection(&outer), TRUE);
  ASSERT_EQ(Wow64DisableWow64FsRedirection(&inner), TRUE);
  EXPECT_NE(inner, nullptr);  // it was already off
  ASSERT_EQ(Wow64RevertWow64FsRedirection(inner), TRUE);
  EXPECT_EQ(system32_leads_to(), "System32");
  ASSERT_EQ(Wow64RevertWow64FsRedirection(outer), TRUE);
  EXPECT_EQ(system32_leads_to(), "SysWOW64");
}

TEST_F(RedirectionTest, IsPerThread) {
  PVOID old = nullptr;
  ASSERT_EQ(Wow64DisableWow64FsRedirection(&old), TRUE);
  std::string other_thread_sees;
  // A std::thread rather than CreateThread. It still sees SysWOW64 because the disable applies
  // only to the calling thread.
  std::thread([&] { other_thread_sees = system32_leads_to(); }).join();
  EXPECT_EQ(other_thread_sees, "SysWOW64");
  EXPECT_EQ(system32_leads_to(), "System32");
  Wow64RevertWow64FsRedirection(old);
}

}  // namespace
}  // namespace vwin::testing
