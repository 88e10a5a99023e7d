// Administrator membership through the token calls, for an administrator and for a standard user.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "handleapi.h"
#include "processthreadsapi.h"
#include "securitybaseapi.h"
#include "system_test_support.h"
#include "winerror.h"

namespace vwin::testing {
namespace {

// A SID made by AllocateAndInitializeSid, freed with FreeSid.
class AllocatedSid {
 public:
  AllocatedSid(SID_IDENTIFIER_AUTHORITY authority, std::initializer_list<DWORD> subs) {
    // AllocateAndInitializeSid always takes eight sub-authorities. The list is padded with zeros
    // to eight, while the count passed is the real list size: two subs give a count of 2 and
    // padded[2..7] of 0.
    std::vector<DWORD> padded(subs);
    padded.resize(8);
    EXPECT_TRUE(AllocateAndInitializeSid(&authority, static_cast<BYTE>(subs.size()), padded[0], padded[1], padded[2],
                                         padded[3], padded[4], padded[5], padded[6], padded[7], &sid_));
  }
  AllocatedSid(const AllocatedSid&) = delete;
  AllocatedSid& operator=(const AllocatedSid&) = delete;
  // FreeSid returns null on success, which is what this checks.
  ~AllocatedSid() { EXPECT_EQ(FreeSid(sid_), nullptr); }
  PSID get() const { return sid_; }

 private:
  PSID sid_ = nullptr;
};

// GetTokenInformation with the two-call size protocol; checks the first call's failure.
std::vector<BYTE> query(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  DWORD needed = 0;
  SetLastError(kSentinel);
  // The sizing call with no buffer must fail with ERROR_INSUFFICIENT_BUFFER and report the full
  // size. The second call, given exactly that size, must succeed and return the same count.
  EXPECT_EQ(GetTokenInformation(token, kind, nullptr, 0, &needed), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> buffer(needed);
  DWORD returned = 0;
  EXPECT_EQ(GetTokenInformation(token, kind, buffer.data(), needed, &returned), TRUE);
  EXPECT_EQ(returned, needed);
  return buffer;
}

// The attributes of the group in the token's groups, or nullopt when the token lacks it.
std::optional<DWORD> group_attributes(const std::vector<BYTE>& groups, PSID sid) {
  // The buffer starts with TOKEN_GROUPS. The entry SIDs point into the same buffer, so `groups`
  // must outlive the scan. The first EqualSid match wins.
  const auto* record = reinterpret_cast<const TOKEN_GROUPS*>(groups.data());
  const SID_AND_ATTRIBUTES* entries = record->Groups;
  for (DWORD i = 0; i < record->GroupCount; ++i)
    if (EqualSid(entries[i].Sid, sid)) return entries[i].Attributes;
  return std::nullopt;
}

struct MembershipCase {
  const char* name;
  MachineSpec machine;
  bool administrator;
};

const MembershipCase kMembershipCases[] = {
    {"admin_win7_wow64", {.os = "7", .arch = Arch::x64, .bitness = Bitness::b32}, true},
    {"admin_win2000", {.os = "2000", .arch = Arch::x86, .bitness = Bitness::b32}, true},
    {"user_xp", {.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32}, false},
    {"user_server2012", {.os = "2012", .arch = Arch::x64, .bitness = Bitness::b32}, false},
};

class MembershipTest : public ::testing::TestWithParam<MembershipCase> {
 protected:
  // Runs inside the ConfiguredMachine constructor, after the preset is loaded and before the
  // machine is created. Non-administrator rows also get a different user name.
  ConfiguredMachine machine_{GetParam().machine, [](MachineConfig& config) {
                               config.administrator = GetParam().administrator;
                               if (!config.administrator) config.user = "alice";
                             }};
  SID_IDENTIFIER_AUTHORITY nt_ = SECURITY_NT_AUTHORITY;
  // These SIDs are declared after machine_, so they are built once the process is attached and
  // freed before the machine is torn down.
  AllocatedSid administrators_{nt_, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}};
  AllocatedSid users_{nt_, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}};
  AllocatedSid everyone_{SID_IDENTIFIER_AUTHORITY SECURITY_WORLD_SID_AUTHORITY, {SECURITY_WORLD_RID}};
};

// The setup program's check: the thread's token, else the process's, and its groups.
TEST_P(MembershipTest, TokenGroupsOfTheProcess) {
  ScopedHandle token;
  SetLastError(kSentinel);
  // TRUE is OpenAsSelf. The thread is not impersonating, so it has no token and the call fails
  // with ERROR_NO_TOKEN. The test then falls back to the process token.
  EXPECT_EQ(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token.handle), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token.handle), TRUE);
  const auto groups = query(token.handle, TokenGroups);

  // Administrators appears only for administrator rows and must be enabled when present. Users and
  // Everyone are in every row.
  const auto admins = group_attributes(groups, administrators_.get());
  EXPECT_EQ(admins.has_value(), GetParam().administrator);
  if (admins) {
    EXPECT_TRUE(*admins & SE_GROUP_ENABLED);
  }
  for (PSID always : {users_.get(), everyone_.get()}) {
    const auto attributes = group_attributes(groups, always);
    ASSERT_TRUE(attributes.has_value());
    // Only the enabled bit is compared. Other attribute bits may be set.
    EXPECT_EQ(*attributes & SE_GROUP_ENABLED, static_cast<DWORD>(SE_GROUP_ENABLED));
  }
}

TEST_P(MembershipTest, CheckTokenMembershipOfTheCaller) {
  const struct {
    PSID sid;
    BOOL member;
  } rows[] = {
      {administrators_.get(), GetParam().administrator ? TRUE : FALSE},
      {users_.get(), TRUE},
      {everyone_.get(), TRUE},
  };
  for (const auto& row : rows) {
    BOOL member = 0x55;
    // A null token means the calling thread's own token. The 0x55 preset shows that the result is
    // really written.
    EXPECT_EQ(CheckTokenMembership(nullptr, row.sid, &member), TRUE);
    EXPECT_EQ(member, row.member);
  }
}

TEST_P(MembershipTest, UserSid) {
  ScopedHandle token;
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token.handle), TRUE);
  const auto user = query(token.handle, TokenUser);
  // User.Sid points into the same buffer. Casting it to SID gives direct access to the
  // sub-authority count and values.
  const auto* sid = static_cast<const SID*>(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
  ASSERT_EQ(sid->SubAuthorityCount, 5);
  const DWORD* subs = sid->SubAuthority;
  EXPECT_EQ(subs[0], static_cast<DWORD>(SECURITY_NT_NON_UNIQUE));
  // The last sub-authority is DOMAIN_USER_RID_ADMIN for administrator rows and 1000 for the
  // standard user.
  EXPECT_EQ(subs[4], GetParam().administrator ? static_cast<DWORD>(DOMAIN_USER_RID_ADMIN) : 1000u);
}

INSTANTIATE_TEST_SUITE_P(Users, MembershipTest, ::testing::ValuesIn(kMembershipCases), CaseName());

// The integrity label exists from Vista on: high for an administrator.
TEST(IntegrityLabel, OnlyFromVistaOn) {
  SID_IDENTIFIER_AUTHORITY label = SECURITY_MANDATORY_LABEL_AUTHORITY;
  // Allocated once, before the loop. Each iteration builds its own TempMachine, which is destroyed
  // before the next row's machine is made.
  AllocatedSid high(label, {SECURITY_MANDATORY_HIGH_RID});
  const struct {
    MachineSpec machine;
    bool labelled;
  } rows[] = {
      {{.os = "vista", .arch = Arch::x86, .bitness = Bitness::b32}, true},
      {{.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32}, false},
  };
  for (const auto& row : rows) {
    TempMachine machine(row.machine);
    ScopedHandle token;
    ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token.handle), TRUE);
    const auto attributes = group_attributes(query(token.handle, TokenGroups), high.get());
    EXPECT_EQ(attributes.has_value(), row.labelled) << row.machine.os;
    if (attributes) {
      // Exact equality: both integrity bits and no other attribute.
      EXPECT_EQ(*attributes, static_cast<DWORD>(SE_GROUP_INTEGRITY | SE_GROUP_INTEGRITY_ENABLED));
    }
  }
}

class TokenTest : public ::testing::Test {
 protected:
  TempMachine machine_;
};

TEST_F(TokenTest, SizeProtocol) {
  ScopedHandle token;
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token.handle), TRUE);
  for (const auto kind : {TokenUser, TokenGroups, TokenPrivileges}) {
    DWORD needed = 0;
    ASSERT_EQ(GetTokenInformation(token.handle, kind, nullptr, 0, &needed), FALSE);
    std::vector<BYTE> buffer(needed);
    DWORD returned = 0;
    SetLastError(kSentinel);
    // One byte short still fails, and `returned` still reports the full size, for each of the
    // three classes.
    EXPECT_EQ(GetTokenInformation(token.handle, kind, buffer.data(), needed - 1, &returned), FALSE) << kind;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(returned, needed);
  }
}

TEST_F(TokenTest, QueryFailures) {
  ScopedHandle queryable;
  ScopedHandle adjust_only;
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &queryable.handle), TRUE);
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &adjust_only.handle), TRUE);
  const struct {
    const char* name;
    HANDLE token;
    TOKEN_INFORMATION_CLASS kind;
    DWORD error;
  } rows[] = {
      {"no query access", adjust_only.handle, TokenGroups, ERROR_ACCESS_DENIED},
      {"not a token", reinterpret_cast<HANDLE>(0x7774), TokenGroups, ERROR_INVALID_HANDLE},
      {"unsupported class", queryable.handle, TokenSource, ERROR_INVALID_PARAMETER},
  };
  for (const auto& row : rows) {
    BYTE buffer[512];
    DWORD returned = 0;
    SetLastError(kSentinel);
    EXPECT_EQ(GetTokenInformation(row.token, row.kind, buffer, sizeof buffer, &returned), FALSE) << row.name;
    EXPECT_EQ(GetLastError(), row.error) << row.name;
  }
}

TEST_F(TokenTest, OpenFailures) {
  HANDLE token = nullptr;
  const HANDLE bogus = reinterpret_cast<HANDLE>(0x7778);
  SetLastError(kSentinel);
  EXPECT_EQ(OpenProcessToken(bogus, TOKEN_QUERY, &token), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(kSentinel);
  EXPECT_EQ(OpenThreadToken(bogus, TOKEN_QUERY, FALSE, &token), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// CheckTokenMembership wants an impersonation token, such as DuplicateToken makes.
TEST_F(TokenTest, CheckTokenMembershipNeedsAnImpersonationToken) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  AllocatedSid administrators(nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS});
  ScopedHandle primary;
  ScopedHandle impersonation;
  // TOKEN_DUPLICATE is required so DuplicateToken can copy this token into an impersonation token.
  ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &primary.handle), TRUE);
  BOOL member = 0x55;
  SetLastError(kSentinel);
  EXPECT_EQ(CheckTokenMembership(primary.handle, administrators.get(), &member), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_IMPERSONATION_TOKEN));
  ASSERT_EQ(DuplicateToken(primary.handle, SecurityIdentification, &impersonation.handle), TRUE);
  EXPECT_EQ(CheckTokenMembership(impersonation.handle, administrators.get(), &member), TRUE);
  // TRUE for the default TempMachine, whose user is in Administrators.
  EXPECT_EQ(member, TRUE);
}

TEST(SidFunctions, Conformance) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  AllocatedSid admins_a(nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS});
  AllocatedSid admins_b(nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS});
  AllocatedSid users(nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS});
  AllocatedSid builtin(nt, {SECURITY_BUILTIN_DOMAIN_RID});
  EXPECT_EQ(EqualSid(admins_a.get(), admins_b.get()), TRUE);
  EXPECT_EQ(EqualSid(admins_a.get(), users.get()), FALSE);
  EXPECT_EQ(EqualSid(admins_a.get(), builtin.get()), FALSE);
  EXPECT_EQ(IsValidSid(admins_a.get()), TRUE);
  // A SID takes 8 bytes plus 4 per sub-authority: two give 16 and one gives 12.
  EXPECT_EQ(GetLengthSid(admins_a.get()), 16u);
  EXPECT_EQ(GetLengthSid(builtin.get()), 12u);

  PSID sid = nullptr;
  SetLastError(kSentinel);
  // A count of 9 exceeds the eight sub-authority slots the call takes, so it fails with
  // ERROR_INVALID_PARAMETER.
  EXPECT_EQ(AllocateAndInitializeSid(&nt, 9, 0, 0, 0, 0, 0, 0, 0, 0, &sid), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace vwin::testing
