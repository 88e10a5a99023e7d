/*
 * Decides membership in the local Administrators group by reading the token's group list and
 * comparing each SID with the built-in Administrators SID. Any failed step leaves the answer
 * false. The token is closed on every path after it has been opened.
 */
#include "administrators.h"

#include <vector>

#include "handleapi.h"
#include "processthreadsapi.h"
#include "securitybaseapi.h"

namespace {

// The token of the thread when it impersonates, else of the process.
HANDLE OpenQueryToken() {
  HANDLE token = nullptr;
  if (::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return token;
  if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return token;
  return nullptr;
}

}  // namespace

bool IsAdministratorsMember() {
  HANDLE token = OpenQueryToken();
  if (!token) return false;
  DWORD size = 0;
  ::GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  bool member = false;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (size && ::GetTokenInformation(token, TokenGroups, buffer.data(), size, &size) &&
      ::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                 &administrators)) {
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    // The loop stops at the first match. It compares every group entry, whatever its attributes.
    for (DWORD i = 0; i < groups->GroupCount && !member; ++i)
      member = ::EqualSid(groups->Groups[i].Sid, administrators) != FALSE;
    ::FreeSid(administrators);
  }
  ::CloseHandle(token);
  return member;
}
