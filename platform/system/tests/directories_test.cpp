// The folder functions and their size protocol across machine kinds.
#include <gtest/gtest.h>

#include <string>

#include "errhandlingapi.h"
#include "sysinfoapi.h"
#include "system_test_support.h"
#include "winerror.h"

namespace vwin::testing {
namespace {

using FolderFunctionA = UINT(WINAPI*)(LPSTR, UINT);
using FolderFunctionW = UINT(WINAPI*)(LPWSTR, UINT);

// One parameter: the machine to build, the ANSI and wide forms of one folder function, and the
// folder they must report.
struct FolderCase {
  const char* name;
  MachineSpec machine;
  FolderFunctionA function_a;
  FolderFunctionW function_w;
  const char* folder;
};

const MachineSpec kWin2000{.os = "2000", .arch = Arch::x86, .bitness = Bitness::b32};
const MachineSpec kXpX86{.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32};
// An x64 machine running a 32-bit process, as opposed to kWin7Native, which runs a 64-bit process.
const MachineSpec kWin7Wow64{.os = "7", .arch = Arch::x64, .bitness = Bitness::b32};
const MachineSpec kWin7Native{.os = "7", .arch = Arch::x64, .bitness = Bitness::b64};

// On Windows 7, both WOW64 and native processes expect system32 from GetSystemDirectory and
// SysWOW64 from GetSystemWow64Directory.
const FolderCase kFolderCases[] = {
    {"windows_2000", kWin2000, GetWindowsDirectoryA, GetWindowsDirectoryW, "C:\\WINNT"},
    {"system_2000", kWin2000, GetSystemDirectoryA, GetSystemDirectoryW, "C:\\WINNT\\system32"},
    {"windows_xp", kXpX86, GetWindowsDirectoryA, GetWindowsDirectoryW, "C:\\WINDOWS"},
    {"system_xp", kXpX86, GetSystemDirectoryA, GetSystemDirectoryW, "C:\\WINDOWS\\system32"},
    {"windows_7", kWin7Wow64, GetWindowsDirectoryA, GetWindowsDirectoryW, "C:\\Windows"},
    {"system_windows_7", kWin7Wow64, GetSystemWindowsDirectoryA, GetSystemWindowsDirectoryW, "C:\\Windows"},
    {"system_7_wow64_process", kWin7Wow64, GetSystemDirectoryA, GetSystemDirectoryW, "C:\\Windows\\system32"},
    {"system_7_native_process", kWin7Native, GetSystemDirectoryA, GetSystemDirectoryW, "C:\\Windows\\system32"},
    {"wow64_7_wow64_process", kWin7Wow64, GetSystemWow64DirectoryA, GetSystemWow64DirectoryW, "C:\\Windows\\SysWOW64"},
    {"wow64_7_native_process", kWin7Native, GetSystemWow64DirectoryA, GetSystemWow64DirectoryW,
     "C:\\Windows\\SysWOW64"},
};

class FolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  // Each test builds a fresh machine from its case's spec before the body runs.
  TempMachine machine_{GetParam().machine};
};

TEST_P(FolderTest, AnsiFitsExactly) {
  const auto& c = GetParam();
  char buffer[MAX_PATH];
  SetLastError(kSentinel);
  const UINT length = static_cast<UINT>(std::string(c.folder).size());
  // Example: "C:\\WINNT" is 8 characters, so size 9 fits and the call returns 8, the length
  // without the terminator.
  EXPECT_EQ(c.function_a(buffer, length + 1), length);
  EXPECT_STREQ(buffer, c.folder);
  // A successful call leaves the last error untouched.
  EXPECT_EQ(GetLastError(), kSentinel);
}

TEST_P(FolderTest, AnsiTooSmallAsksForTheTerminatorToo) {
  const auto& c = GetParam();
  const UINT length = static_cast<UINT>(std::string(c.folder).size());
  char buffer[MAX_PATH] = "untouched";
  // One character short: the call returns the size it needs, terminator included, and writes
  // nothing. A null buffer of size 0 is the same size query.
  EXPECT_EQ(c.function_a(buffer, length), length + 1);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(c.function_a(nullptr, 0), length + 1);
}

TEST_P(FolderTest, Wide) {
  const auto& c = GetParam();
  WCHAR buffer[MAX_PATH];
  const std::string folder = c.folder;
  const UINT length = static_cast<UINT>(folder.size());
  EXPECT_EQ(c.function_w(buffer, MAX_PATH), length);
  // The folders are ASCII, so widening each char gives the expected UTF-16 text.
  EXPECT_EQ(std::u16string(buffer), std::u16string(folder.begin(), folder.end()));
  // A wide buffer of exactly length characters also asks for length + 1.
  EXPECT_EQ(c.function_w(buffer, length), length + 1);
}

INSTANTIATE_TEST_SUITE_P(Machines, FolderTest, ::testing::ValuesIn(kFolderCases), CaseName());

// A machine without WOW64 has no SysWOW64 folder.
class NoWow64FolderTest : public ::testing::Test {
 protected:
  TempMachine machine_{kXpX86};
};

// On an XP x86 machine, both forms return 0 and set ERROR_CALL_NOT_IMPLEMENTED.
TEST_F(NoWow64FolderTest, CallNotImplemented) {
  char ansi[MAX_PATH];
  WCHAR wide[MAX_PATH];
  SetLastError(kSentinel);
  EXPECT_EQ(GetSystemWow64DirectoryA(ansi, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
  SetLastError(kSentinel);
  EXPECT_EQ(GetSystemWow64DirectoryW(wide, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

}  // namespace
}  // namespace vwin::testing
