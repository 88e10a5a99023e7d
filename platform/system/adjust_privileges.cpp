// AdjustTokenPrivileges: enabling, disabling and removing the privileges a token holds.
#include <cstddef>
#include <optional>
#include <vector>

#include "errhandlingapi.h"
#include "securitybaseapi.h"
#include "system/token.h"
#include "winerror.h"

namespace vwin::security {
namespace {

constexpr DWORD kEnabled = SE_PRIVILEGE_ENABLED;
constexpr DWORD kRemoved = SE_PRIVILEGE_REMOVED;

// One planned update to the token, found by its index into the token's privileges.
struct Change {
  std::size_t index;  // into the token's privileges
  DWORD attributes;   // new attributes; SE_PRIVILEGE_REMOVED removes
};

// The whole plan is worked out before anything changes. That lets the previous state be sized and
// written, and the call fail on a small buffer, while the token is still untouched.
struct Plan {
  std::vector<Change> changes;
  bool all_assigned = true;
};

// Removal overrides everything else. Otherwise only the enabled bit comes from the request and the
// other bits are kept: current 0x3 with request 0 gives 0x1.
DWORD adjusted(DWORD current, DWORD requested) {
  if (requested & kRemoved) return kRemoved;
  return (current & ~kEnabled) | (requested & kEnabled);
}

std::optional<std::size_t> find_privilege(const Token& token, const LUID& luid) {
  // Privileges are stored by the low part only, so any LUID with a nonzero high part counts as not
  // held.
  if (luid.HighPart != 0) return std::nullopt;
  for (std::size_t i = 0; i < token.privileges.size(); ++i)
    if (token.privileges[i].luid == luid.LowPart) return i;
  return std::nullopt;
}

// The changes that alter the token; privileges it does not hold are noted.
Plan plan_changes(const Token& token, BOOL disable_all, const TOKEN_PRIVILEGES* new_state) {
  // With disable_all the new state is ignored. Entries that are not held clear all_assigned, but
  // the remaining entries still apply. Only real changes are recorded, and an LUID listed twice is
  // planned twice against the same current attributes.
  Plan plan;
  if (disable_all) {
    for (std::size_t i = 0; i < token.privileges.size(); ++i)
      if (token.privileges[i].attributes & kEnabled)
        plan.changes.push_back({i, token.privileges[i].attributes & ~kEnabled});
    return plan;
  }
  const LUID_AND_ATTRIBUTES* entries = new_state->Privileges;
  for (DWORD i = 0; i < new_state->PrivilegeCount; ++i) {
    const auto index = find_privilege(token, entries[i].Luid);
    if (!index) {
      plan.all_assigned = false;
      continue;
    }
    const DWORD current = token.privileges[*index].attributes;
    const DWORD wanted = adjusted(current, entries[i].Attributes);
    if (wanted != current) plan.changes.push_back({*index, wanted});
  }
  return plan;
}

// The entries record attributes from before the change, and only for privileges the plan alters.
void write_previous_state(const Token& token, const Plan& plan, TOKEN_PRIVILEGES* previous) {
  LUID_AND_ATTRIBUTES* entries = previous->Privileges;
  previous->PrivilegeCount = static_cast<DWORD>(plan.changes.size());
  for (std::size_t i = 0; i < plan.changes.size(); ++i) {
    const auto& privilege = token.privileges[plan.changes[i].index];
    entries[i] = {LUID{privilege.luid, 0}, privilege.attributes};
  }
}

void apply(Token& token, const Plan& plan) {
  for (const auto& change : plan.changes) token.privileges[change.index].attributes = change.attributes;
  // Erasing happens after every update so that the indexes in the plan stay valid while they are
  // applied.
  std::erase_if(token.privileges, [](const TokenPrivilege& p) { return p.attributes == kRemoved; });
}

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace
}  // namespace vwin::security

extern "C" BOOL WINAPI AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, PTOKEN_PRIVILEGES NewState,
                                             DWORD BufferLength, PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength) {
  using namespace vwin::security;
  const auto opened = vwin::handles::get<OpenedToken>(TokenHandle);
  if (!opened) return FALSE;
  // TOKEN_QUERY is needed only when the caller asks for the previous state.
  const DWORD needed_access = TOKEN_ADJUST_PRIVILEGES | (PreviousState ? TOKEN_QUERY : 0);
  if ((opened->access & needed_access) != needed_access) return fail(ERROR_ACCESS_DENIED);
  if (!DisableAllPrivileges && !NewState) return fail(ERROR_INVALID_PARAMETER);
  if (PreviousState && !ReturnLength) return fail(ERROR_NOACCESS);

  Token& token = *opened->token;
  // The lock covers planning, writing the previous state and applying, so the token cannot change
  // between these steps.
  std::lock_guard guard(token.lock);
  const Plan plan = plan_changes(token, DisableAllPrivileges, NewState);
  if (PreviousState) {
    // A count field precedes the array, so offsetof gives 4, and each entry is 12 bytes. Two
    // changes therefore need 4 + 24 = 28 bytes.
    const DWORD needed = offsetof(TOKEN_PRIVILEGES, Privileges) + plan.changes.size() * sizeof(LUID_AND_ATTRIBUTES);
    *ReturnLength = needed;
    // This fails before apply runs, so the token stays as it was.
    if (BufferLength < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
    write_previous_state(token, plan, PreviousState);
  }
  apply(token, plan);
  // Privileges that are not held still return TRUE, so callers must check for
  // ERROR_NOT_ALL_ASSIGNED.
  SetLastError(plan.all_assigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
  return TRUE;
}
