// Opening tokens and asking them about the user, groups and privileges.
#include <cstddef>
#include <cstring>

#include "errhandlingapi.h"
#include "machine/machine.h"
#include "processthreadsapi.h"
#include "securitybaseapi.h"
#include "system/thread.h"
#include "system/token.h"
#include "winerror.h"

namespace vwin::security {
namespace {

constexpr DWORD kGenericRead = 0x80000000;
constexpr DWORD kGenericWrite = 0x40000000;
constexpr DWORD kGenericExecute = 0x20000000;
constexpr DWORD kGenericAll = 0x10000000;

// The user may open the own token for any access; generic rights map onto the token's rights.
DWORD granted_access(DWORD desired) {
  // MAXIMUM_ALLOWED or GENERIC_ALL grants every token right, and each other generic bit adds its
  // mapped rights. The final mask drops the generic bits and any bit outside TOKEN_ALL_ACCESS. For
  // example, GENERIC_READ alone yields TOKEN_READ.
  if (desired & (MAXIMUM_ALLOWED | kGenericAll)) desired |= TOKEN_ALL_ACCESS;
  if (desired & kGenericRead) desired |= TOKEN_READ;
  if (desired & kGenericWrite) desired |= TOKEN_WRITE;
  if (desired & kGenericExecute) desired |= TOKEN_EXECUTE;
  return desired & TOKEN_ALL_ACCESS;
}

bool fail(DWORD error) {
  // Sets the last error and returns false, so callers can end with return fail(...).
  SetLastError(error);
  return false;
}

// The size protocol shared by every class: *ReturnLength gets the size; a smaller buffer fails.
bool fits(DWORD needed, DWORD length, PDWORD return_length) {
  *return_length = needed;
  // The needed size is stored even on failure, so a caller can pass length 0 once to learn the
  // size.
  return needed <= length || fail(ERROR_INSUFFICIENT_BUFFER);
}

DWORD sid_list_size(const std::vector<TokenGroup>& groups) {
  // The size is the TOKEN_GROUPS header, then one SID_AND_ATTRIBUTES per group, then the SID bytes
  // packed after that array. For example, two 12-byte SIDs need offset + 2 *
  // sizeof(SID_AND_ATTRIBUTES) + 24.
  DWORD size = offsetof(TOKEN_GROUPS, Groups) + groups.size() * sizeof(SID_AND_ATTRIBUTES);
  for (const auto& group : groups) size += group.sid.size();
  return size;
}

bool query_groups(const Token& token, LPVOID buffer, DWORD length, PDWORD return_length) {
  if (!fits(sid_list_size(token.groups), length, return_length)) return false;
  auto* record = static_cast<TOKEN_GROUPS*>(buffer);
  SID_AND_ATTRIBUTES* entries = record->Groups;
  // The SIDs are copied into the caller's buffer right after the entry array, and each entry
  // points into that copy, so the result depends on nothing outside the buffer.
  BYTE* sids =
      static_cast<BYTE*>(buffer) + offsetof(TOKEN_GROUPS, Groups) + token.groups.size() * sizeof(SID_AND_ATTRIBUTES);
  record->GroupCount = static_cast<DWORD>(token.groups.size());
  for (std::size_t i = 0; i < token.groups.size(); ++i) {
    std::memcpy(sids, token.groups[i].sid.data(), token.groups[i].sid.size());
    entries[i] = {sids, token.groups[i].attributes};
    sids += token.groups[i].sid.size();
  }
  return true;
}

bool query_user(const Token& token, LPVOID buffer, DWORD length, PDWORD return_length) {
  if (!fits(sizeof(TOKEN_USER) + token.user.size(), length, return_length)) return false;
  auto* record = static_cast<TOKEN_USER*>(buffer);
  BYTE* sid = static_cast<BYTE*>(buffer) + sizeof(TOKEN_USER);
  std::memcpy(sid, token.user.data(), token.user.size());
  // The user entry carries no attribute bits, and its SID sits right after the TOKEN_USER record.
  record->User = {sid, 0};
  return true;
}

bool query_privileges(Token& token, LPVOID buffer, DWORD length, PDWORD return_length) {
  // The lock is held across sizing and copying, so the count checked by fits is the count written
  // even if privileges change through another handle.
  std::lock_guard guard(token.lock);
  const DWORD needed = offsetof(TOKEN_PRIVILEGES, Privileges) + token.privileges.size() * sizeof(LUID_AND_ATTRIBUTES);
  if (!fits(needed, length, return_length)) return false;
  auto* record = static_cast<TOKEN_PRIVILEGES*>(buffer);
  LUID_AND_ATTRIBUTES* entries = record->Privileges;
  record->PrivilegeCount = static_cast<DWORD>(token.privileges.size());
  for (std::size_t i = 0; i < token.privileges.size(); ++i)
    entries[i] = {LUID{token.privileges[i].luid, 0}, token.privileges[i].attributes};
  return true;
}

template <typename T>
bool query_value(T value, LPVOID buffer, DWORD length, PDWORD return_length) {
  if (!fits(sizeof(T), length, return_length)) return false;
  std::memcpy(buffer, &value, sizeof(T));
  return true;
}

bool query(Token& token, TOKEN_INFORMATION_CLASS kind, LPVOID buffer, DWORD length, PDWORD return_length) {
  switch (kind) {
    case TokenUser:
      return query_user(token, buffer, length, return_length);
    case TokenGroups:
      return query_groups(token, buffer, length, return_length);
    case TokenPrivileges:
      return query_privileges(token, buffer, length, return_length);
    case TokenType:
      return query_value(token.type, buffer, length, return_length);
    case TokenElevation:
      // Before Vista, TokenElevation is treated as an unknown class and ends in
      // ERROR_INVALID_PARAMETER.
      if (machine().before_vista()) break;
      // Elevation comes from the machine config rather than from the token, so duplicated tokens
      // report the same value.
      return query_value(TOKEN_ELEVATION{machine().config().administrator ? 1u : 0u}, buffer, length, return_length);
    default:
      break;
  }
  return fail(ERROR_INVALID_PARAMETER);
}

// A match on the user SID counts whatever its attributes. A group match counts only when the group
// is enabled and not deny-only, and the first matching group decides.
bool is_member(Token& token, const void* sid) {
  if (sids_equal(token.user.data(), sid)) return true;
  for (const auto& group : token.groups)
    if (sids_equal(group.sid.data(), sid))
      return (group.attributes & SE_GROUP_ENABLED) && !(group.attributes & SE_GROUP_USE_FOR_DENY_ONLY);
  return false;
}

// The token CheckTokenMembership looks at: the caller's own (threads never impersonate here) or an
// impersonation token opened for query.
std::shared_ptr<Token> membership_token(HANDLE handle) {
  // A null handle means the caller's own token, which here is the process token.
  if (!handle) return process_token();
  const auto opened = handles::get<OpenedToken>(handle);
  if (!opened) return nullptr;
  // An opened primary token is refused with ERROR_NO_IMPERSONATION_TOKEN, and an impersonation
  // token without TOKEN_QUERY is refused with ERROR_ACCESS_DENIED.
  if (opened->token->type != TokenImpersonation)
    SetLastError(ERROR_NO_IMPERSONATION_TOKEN);
  else if (!(opened->access & TOKEN_QUERY))
    SetLastError(ERROR_ACCESS_DENIED);
  else
    return opened->token;
  return nullptr;
}

}  // namespace
}  // namespace vwin::security

extern "C" {

BOOL WINAPI OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle) {
  using namespace vwin::security;
  // Only the current-process pseudo handle is accepted.
  if (ProcessHandle != GetCurrentProcess()) return fail(ERROR_INVALID_HANDLE);
  if (!TokenHandle) return fail(ERROR_NOACCESS);
  *TokenHandle = vwin::handles::insert(
      std::make_shared<vwin::security::OpenedToken>(process_token(), granted_access(DesiredAccess)));
  return TRUE;
}

BOOL WINAPI OpenThreadToken(HANDLE ThreadHandle, DWORD, BOOL, PHANDLE TokenHandle) {
  using namespace vwin::security;
  if (!vwin::sync::is_thread_handle(ThreadHandle)) return FALSE;
  // A valid thread handle still ends in ERROR_NO_TOKEN with a null result, because no thread holds
  // a token of its own here.
  if (!TokenHandle) return fail(ERROR_NOACCESS);
  *TokenHandle = nullptr;
  return fail(ERROR_NO_TOKEN);
}

BOOL WINAPI GetTokenInformation(HANDLE TokenHandle, TOKEN_INFORMATION_CLASS TokenInformationClass,
                                LPVOID TokenInformation, DWORD TokenInformationLength, PDWORD ReturnLength) {
  using namespace vwin::security;
  const auto opened = vwin::handles::get<vwin::security::OpenedToken>(TokenHandle);
  if (!opened) return FALSE;
  if (!(opened->access & TOKEN_QUERY)) return fail(ERROR_ACCESS_DENIED);
  // A null buffer is allowed only with length 0, which is the size-probe call.
  if (!ReturnLength || (!TokenInformation && TokenInformationLength > 0)) return fail(ERROR_NOACCESS);
  return query(*opened->token, TokenInformationClass, TokenInformation, TokenInformationLength, ReturnLength);
}

BOOL WINAPI CheckTokenMembership(HANDLE TokenHandle, PSID SidToCheck, PBOOL IsMember) {
  using namespace vwin::security;
  const auto token = membership_token(TokenHandle);
  if (!token) return FALSE;
  if (!valid_sid(SidToCheck)) return fail(ERROR_INVALID_SID);
  if (!IsMember) return fail(ERROR_NOACCESS);
  *IsMember = is_member(*token, SidToCheck) ? TRUE : FALSE;
  return TRUE;
}

BOOL WINAPI DuplicateToken(HANDLE ExistingTokenHandle, SECURITY_IMPERSONATION_LEVEL, PHANDLE DuplicateTokenHandle) {
  using namespace vwin::security;
  const auto opened = vwin::handles::get<vwin::security::OpenedToken>(ExistingTokenHandle);
  if (!opened) return FALSE;
  if (!(opened->access & TOKEN_DUPLICATE)) return fail(ERROR_ACCESS_DENIED);
  // The duplicate is always an impersonation token opened for TOKEN_IMPERSONATE | TOKEN_QUERY,
  // whatever level was asked for, so CheckTokenMembership accepts it.
  if (!DuplicateTokenHandle) return fail(ERROR_NOACCESS);
  *DuplicateTokenHandle = vwin::handles::insert(std::make_shared<vwin::security::OpenedToken>(
      copy_token(*opened->token, TokenImpersonation), TOKEN_IMPERSONATE | TOKEN_QUERY));
  return TRUE;
}

}  // extern "C"
