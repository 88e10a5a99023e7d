// The process token made from machine.ini.
#include "system/token.h"

#include "base/base.h"
#include "machine/machine.h"
#include "system/privileges.h"

namespace vwin::security {
namespace {

constexpr std::uint64_t kWorldAuthority = 1;
constexpr std::uint64_t kLocalAuthority = 2;
constexpr std::uint64_t kNtAuthority = 5;
constexpr std::uint64_t kMandatoryLabelAuthority = 16;
// The machine's own domain: S-1-5-21-<three numbers>.
constexpr DWORD kMachineDomain[3] = {1004336348, 1177238915, 682003330};
constexpr DWORD kDomainUsersRid = 513;
constexpr DWORD kFirstUserRid = 1000;
constexpr DWORD kLogonSession = 0x3e5c1;
constexpr DWORD kEnabledGroup = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;
constexpr DWORD kEnabledPrivilege = SE_PRIVILEGE_ENABLED_BY_DEFAULT | SE_PRIVILEGE_ENABLED;

// Builds S-1-5-21-<domain numbers>-<rid>, an account SID in the machine's domain.
SidBytes machine_account(DWORD rid) {
  return make_sid(kNtAuthority, {SECURITY_NT_NON_UNIQUE, kMachineDomain[0], kMachineDomain[1], kMachineDomain[2], rid});
}

SidBytes user_sid(const MachineConfig& config) {
  // The name is compared without regard to ASCII case. Administrator gets the built-in
  // administrator RID, and every other name gets kFirstUserRid, so all other users share one SID.
  return machine_account(iequals_ascii(config.user, "Administrator") ? DOMAIN_USER_RID_ADMIN : kFirstUserRid);
}

// Groups come in a fixed order: domain users and Everyone, then Administrators (also marked owner)
// when config.administrator is set, then the five fixed local groups. The mandatory integrity
// label comes last and is left out before Vista.
std::vector<TokenGroup> groups_of(const MachineConfig& config, bool before_vista) {
  std::vector<TokenGroup> groups = {
      {machine_account(kDomainUsersRid), kEnabledGroup},
      {make_sid(kWorldAuthority, {SECURITY_WORLD_RID}), kEnabledGroup},
  };
  if (config.administrator)
    groups.push_back({make_sid(kNtAuthority, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}),
                      kEnabledGroup | SE_GROUP_OWNER});
  groups.insert(
      groups.end(),
      {
          {make_sid(kNtAuthority, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}), kEnabledGroup},
          {make_sid(kNtAuthority, {SECURITY_INTERACTIVE_RID}), kEnabledGroup},
          {make_sid(kNtAuthority, {SECURITY_AUTHENTICATED_USER_RID}), kEnabledGroup},
          {make_sid(kNtAuthority, {SECURITY_LOGON_IDS_RID, 0, kLogonSession}), kEnabledGroup | SE_GROUP_LOGON_ID},
          {make_sid(kLocalAuthority, {SECURITY_LOCAL_RID}), kEnabledGroup},
      });
  if (!before_vista) {
    // Administrators get the high integrity level and all other users get medium.
    const DWORD level = config.administrator ? SECURITY_MANDATORY_HIGH_RID : SECURITY_MANDATORY_MEDIUM_RID;
    groups.push_back({make_sid(kMandatoryLabelAuthority, {level}), SE_GROUP_INTEGRITY | SE_GROUP_INTEGRITY_ENABLED});
  }
  return groups;
}

// The privileges of an elevated administrator, and of a standard user on a workstation and on a server.
const std::vector<TokenPrivilege> kAdministratorPrivileges = {
    {kIncreaseQuota, 0},
    {kSecurity, 0},
    {kTakeOwnership, 0},
    {kLoadDriver, 0},
    {kSystemProfile, 0},
    {kSystemtime, 0},
    {kProfileSingleProcess, 0},
    {kIncreaseBasePriority, 0},
    {kCreatePagefile, 0},
    {kBackup, 0},
    {kRestore, 0},
    {kShutdown, 0},
    {kDebug, 0},
    {kSystemEnvironment, 0},
    {kChangeNotify, kEnabledPrivilege},
    {kRemoteShutdown, 0},
    {kUndock, 0},
    {kManageVolume, 0},
    {kImpersonate, kEnabledPrivilege},
    {kCreateGlobal, kEnabledPrivilege},
    {kIncreaseWorkingSet, 0},
    {kTimeZone, 0},
    {kCreateSymbolicLink, 0},
};
const std::vector<TokenPrivilege> kWorkstationUserPrivileges = {
    {kShutdown, 0}, {kChangeNotify, kEnabledPrivilege}, {kUndock, 0}, {kIncreaseWorkingSet, 0}, {kTimeZone, 0},
};
const std::vector<TokenPrivilege> kServerUserPrivileges = {
    {kChangeNotify, kEnabledPrivilege},
    {kIncreaseWorkingSet, 0},
};

// Those of the user's kind that exist on the machine's version.
std::vector<TokenPrivilege> privileges_of(const MachineConfig& config) {
  // Administrator status takes precedence over product type, so an administrator on a server gets
  // kAdministratorPrivileges.
  const auto& wanted = config.administrator                         ? kAdministratorPrivileges
                       : config.product_type == ProductType::server ? kServerUserPrivileges
                                                                    : kWorkstationUserPrivileges;
  std::vector<TokenPrivilege> held;
  // Table order is kept, and entries that privilege_exists rejects for this machine are dropped.
  for (const auto& privilege : wanted)
    if (privilege_exists(privilege.luid)) held.push_back(privilege);
  return held;
}

// Holds one token per machine generation, guarded by lock.
struct ProcessTokenCache {
  std::mutex lock;
  std::uint64_t generation = 0;
  std::shared_ptr<Token> token;
};

ProcessTokenCache& cache() {
  static ProcessTokenCache c;
  return c;
}

}  // namespace

std::shared_ptr<Token> process_token() {
  auto& c = cache();
  std::lock_guard guard(c.lock);
  // A change in machine_generation replaces the shared token. Handles opened earlier keep the old
  // Token, while privilege changes made on it are not carried into the new one.
  if (!c.token || c.generation != machine_generation()) {
    const Machine& m = machine();
    c.token = std::make_shared<Token>(TokenPrimary, user_sid(m.config()), groups_of(m.config(), m.before_vista()),
                                      privileges_of(m.config()));
    c.generation = machine_generation();
  }
  return c.token;
}

std::shared_ptr<Token> copy_token(Token& token, TOKEN_TYPE type) {
  // The source's lock is held because its privileges can change through another handle. The new
  // Token gets its own privilege vector, so later changes to one do not touch the other.
  std::lock_guard guard(token.lock);
  return std::make_shared<Token>(type, token.user, token.groups, token.privileges);
}

bool process_privilege_enabled(DWORD luid) {
  const auto token = process_token();
  std::lock_guard guard(token->lock);
  for (const auto& privilege : token->privileges)
    if (privilege.luid == luid) return (privilege.attributes & SE_PRIVILEGE_ENABLED) != 0;
  return false;
}

}  // namespace vwin::security
