// The restart privilege and ExitWindowsEx, recorded as restart requests of the machine.
#include "system/restart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "handleapi.h"
#include "processthreadsapi.h"
#include "securitybaseapi.h"
#include "system_test_support.h"
#include "winerror.h"
#include "winuser_shutdown.h"

namespace vwin::testing {
namespace {

// One lookup: the machine, the system and privilege names, the expected result and last error, and
// the LowPart the LUID must have on success.
struct LookupCase {
  const char* name;
  MachineSpec machine;
  const char* system_name;
  const char* privilege;
  BOOL result;
  DWORD error;
  DWORD luid;
};

// The default spec, which these tests use as the Windows 7 machine.
const MachineSpec kWin7{};
const MachineSpec kXp{.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32};

// Privilege names match in any case. The time zone privilege exists on Windows 7 but not on XP. A
// remote system name fails with RPC_S_SERVER_UNAVAILABLE. An expected error of kSentinel means
// success leaves the last error alone.
const LookupCase kLookupCases[] = {
    {"shutdown", kWin7, nullptr, SE_SHUTDOWN_NAME, TRUE, kSentinel, 19},
    {"shutdown_empty_system", kWin7, "", SE_SHUTDOWN_NAME, TRUE, kSentinel, 19},
    {"shutdown_any_case", kWin7, nullptr, "seshutdownprivilege", TRUE, kSentinel, 19},
    {"debug", kWin7, nullptr, SE_DEBUG_NAME, TRUE, kSentinel, 20},
    {"time_zone_win7", kWin7, nullptr, SE_TIME_ZONE_NAME, TRUE, kSentinel, 34},
    {"time_zone_xp", kXp, nullptr, SE_TIME_ZONE_NAME, FALSE, ERROR_NO_SUCH_PRIVILEGE, 0},
    {"unknown", kWin7, nullptr, "SeMakeCoffeePrivilege", FALSE, ERROR_NO_SUCH_PRIVILEGE, 0},
    {"remote_system", kWin7, "\\\\OTHER", SE_SHUTDOWN_NAME, FALSE, RPC_S_SERVER_UNAVAILABLE, 0},
};

class LookupPrivilegeTest : public ::testing::TestWithParam<LookupCase> {
 protected:
  TempMachine machine_{GetParam().machine};
};

TEST_P(LookupPrivilegeTest, Ansi) {
  const auto& c = GetParam();
  // Both parts are prefilled with nonzero values, so HighPart 0 proves the call wrote the LUID.
  LUID luid{0xcccc, 0x7};
  SetLastError(kSentinel);
  EXPECT_EQ(LookupPrivilegeValueA(c.system_name, c.privilege, &luid), c.result);
  EXPECT_EQ(GetLastError(), c.error);
  if (c.result) {
    EXPECT_EQ(luid.LowPart, c.luid);
    EXPECT_EQ(luid.HighPart, 0);
  }
}

TEST_P(LookupPrivilegeTest, Wide) {
  const auto& c = GetParam();
  const std::string privilege = c.privilege;
  // The names are ASCII, so widening each char gives the UTF-16 form. Only the result and the
  // error are checked here.
  const std::u16string wide_privilege(privilege.begin(), privilege.end());
  std::u16string wide_system;
  if (c.system_name) wide_system.assign(c.system_name, c.system_name + std::string(c.system_name).size());
  LUID luid{};
  SetLastError(kSentinel);
  EXPECT_EQ(LookupPrivilegeValueW(c.system_name ? wide_system.c_str() : nullptr, wide_privilege.c_str(), &luid),
            c.result);
  EXPECT_EQ(GetLastError(), c.error);
}

INSTANTIATE_TEST_SUITE_P(Names, LookupPrivilegeTest, ::testing::ValuesIn(kLookupCases), CaseName());

// Builds a one-entry privilege list for the shutdown privilege. The EXPECT reports a failed lookup
// in the calling test.
TOKEN_PRIVILEGES shutdown_privilege(DWORD attributes) {
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  EXPECT_EQ(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid), TRUE);
  privileges.Privileges[0].Attributes = attributes;
  return privileges;
}

class RestartTest : public ::testing::Test {
 protected:
  // Reads the file anew on every call, so it reflects every ExitWindowsEx made so far.
  std::vector<RestartRequest> requests() const { return restart_requests(machine_.root()); }
  // A fresh machine per test means the request file starts empty.
  TempMachine machine_;
};

// The uninstaller's sequence: enable the shutdown privilege, then ask for the restart.
TEST_F(RestartTest, RestartWithThePrivilegeEnabled) {
  ScopedHandle token;
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token.handle), TRUE);
  TOKEN_PRIVILEGES enable = shutdown_privilege(SE_PRIVILEGE_ENABLED);
  SetLastError(kSentinel);
  ASSERT_EQ(AdjustTokenPrivileges(token.handle, FALSE, &enable, 0, nullptr, nullptr), TRUE);
  // A full adjustment sets ERROR_SUCCESS explicitly rather than leaving the last error alone.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  SetLastError(kSentinel);
  EXPECT_EQ(ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION), TRUE);
  // EWX_FORCE is outside the action mask, but EWX_REBOOT needs the privilege. Requests are stored
  // in call order with their exact flags and reason.
  EXPECT_EQ(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0), TRUE);
  const std::vector<RestartRequest> expected = {
      {EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION},
      {EWX_REBOOT | EWX_FORCE, 0},
  };
  EXPECT_EQ(requests(), expected);
}

TEST_F(RestartTest, ShutdownNeedsThePrivilegeEnabled) {
  // Without enabling the privilege, every action flag is refused and nothing is written.
  for (const UINT flags : {EWX_REBOOT, EWX_SHUTDOWN, EWX_POWEROFF | EWX_FORCE}) {
    SetLastError(kSentinel);
    EXPECT_EQ(ExitWindowsEx(flags, 0), FALSE) << flags;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD)) << flags;
  }
  EXPECT_TRUE(requests().empty());
}

TEST_F(RestartTest, DisablingAgainRestoresTheRefusal) {
  ScopedHandle token;
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token.handle), TRUE);
  TOKEN_PRIVILEGES enable = shutdown_privilege(SE_PRIVILEGE_ENABLED);
  TOKEN_PRIVILEGES previous{};
  DWORD length = 0;
  SetLastError(kSentinel);
  // A previous-state buffer with size 0 fails with ERROR_INSUFFICIENT_BUFFER and reports the size
  // it needs. The privilege stays disabled, as the next line checks.
  EXPECT_EQ(AdjustTokenPrivileges(token.handle, FALSE, &enable, 0, &previous, &length), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(length, static_cast<DWORD>(sizeof(TOKEN_PRIVILEGES)));
  EXPECT_EQ(ExitWindowsEx(EWX_REBOOT, 0), FALSE) << "a refused adjustment changes nothing";

  // With room, the call enables the privilege and returns its old attributes, 0 meaning disabled.
  ASSERT_EQ(AdjustTokenPrivileges(token.handle, FALSE, &enable, sizeof previous, &previous, &length), TRUE);
  EXPECT_EQ(previous.PrivilegeCount, 1u);
  EXPECT_EQ(previous.Privileges[0].Attributes, 0u);
  // Passing the previous state back disables the privilege again.
  ASSERT_EQ(AdjustTokenPrivileges(token.handle, FALSE, &previous, 0, nullptr, nullptr), TRUE);
  SetLastError(kSentinel);
  EXPECT_EQ(ExitWindowsEx(EWX_REBOOT, 0), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
}

TEST_F(RestartTest, AdjustFailures) {
  ScopedHandle query_only;
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &query_only.handle), TRUE);
  TOKEN_PRIVILEGES enable = shutdown_privilege(SE_PRIVILEGE_ENABLED);
  SetLastError(kSentinel);
  // A handle opened with only TOKEN_QUERY cannot adjust, and a made-up handle value is rejected as
  // invalid.
  EXPECT_EQ(AdjustTokenPrivileges(query_only.handle, FALSE, &enable, 0, nullptr, nullptr), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SetLastError(kSentinel);
  EXPECT_EQ(AdjustTokenPrivileges(reinterpret_cast<HANDLE>(0x7770), FALSE, &enable, 0, nullptr, nullptr), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Enabling the privilege and restarting, by kind of user: a standard user of a server does not hold the
// shutdown privilege, so the adjustment succeeds with ERROR_NOT_ALL_ASSIGNED and the restart is refused.
struct UserCase {
  const char* name;
  MachineSpec machine;
  bool administrator;
  DWORD adjust_error;
  BOOL restart_result;
  DWORD restart_error;
};

// A Windows 2012 machine with a non-administrator user lacks the privilege. The adjustment still
// returns TRUE but sets ERROR_NOT_ALL_ASSIGNED, and the restart is then refused.
const UserCase kUserCases[] = {
    {"admin_xp", kXp, true, ERROR_SUCCESS, TRUE, kSentinel},
    {"user_win7", kWin7, false, ERROR_SUCCESS, TRUE, kSentinel},
    {"user_server2012",
     {.os = "2012", .arch = Arch::x64, .bitness = Bitness::b32},
     false,
     ERROR_NOT_ALL_ASSIGNED,
     FALSE,
     ERROR_PRIVILEGE_NOT_HELD},
};

class RestartByUserTest : public ::testing::TestWithParam<UserCase> {
 protected:
  // The machine is configured from the case. A non-administrator also gets a named user account.
  ConfiguredMachine machine_{GetParam().machine, [](MachineConfig& config) {
                               config.administrator = GetParam().administrator;
                               if (!config.administrator) config.user = "alice";
                             }};
};

TEST_P(RestartByUserTest, EnableThenRestart) {
  const auto& c = GetParam();
  ScopedHandle token;
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token.handle), TRUE);
  TOKEN_PRIVILEGES enable = shutdown_privilege(SE_PRIVILEGE_ENABLED);
  SetLastError(kSentinel);
  EXPECT_EQ(AdjustTokenPrivileges(token.handle, FALSE, &enable, 0, nullptr, nullptr), TRUE);
  EXPECT_EQ(GetLastError(), c.adjust_error);
  SetLastError(kSentinel);
  EXPECT_EQ(ExitWindowsEx(EWX_REBOOT, 0), c.restart_result);
  EXPECT_EQ(GetLastError(), c.restart_error);
  // The file gains a line only when the restart call succeeded.
  EXPECT_EQ(restart_requests(machine_.root()).size(), c.restart_result ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Users, RestartByUserTest, ::testing::ValuesIn(kUserCases), CaseName());

}  // namespace
}  // namespace vwin::testing
