// SIDs and the SID functions.
#include "system/sid.h"

#include <cstdlib>
#include <cstring>

#include "errhandlingapi.h"
#include "securitybaseapi.h"
#include "winerror.h"

namespace vwin::security {
namespace {

// Revision byte, count byte and 6 bytes of identifier authority come before the sub-authorities.
constexpr DWORD kHeaderSize = 8;  // revision, count, authority

}  // namespace

// Example: authority 5 with {32, 544} gives 8 + 2 * 4 = 16 bytes, with count byte 2. The
// sub-authorities are copied in host byte order.
SidBytes make_sid(std::uint64_t authority, std::initializer_list<DWORD> sub_authorities) {
  SidBytes bytes(kHeaderSize + sub_authorities.size() * sizeof(DWORD));
  bytes[0] = SID_REVISION;
  bytes[1] = static_cast<BYTE>(sub_authorities.size());
  // The authority is written big-endian: i = 0 takes bits 40–47 and i = 5 the low byte. Bits above
  // 47 are dropped.
  for (int i = 0; i < 6; ++i) bytes[2 + i] = static_cast<BYTE>(authority >> (8 * (5 - i)));
  std::memcpy(bytes.data() + kHeaderSize, std::data(sub_authorities), sub_authorities.size() * sizeof(DWORD));
  return bytes;
}

bool valid_sid(const void* sid) {
  if (!sid) return false;
  const auto* bytes = static_cast<const BYTE*>(sid);
  // Only the two header bytes are checked; the memory behind them is not.
  return bytes[0] == SID_REVISION && bytes[1] <= SID_MAX_SUB_AUTHORITIES;
}

DWORD sid_length(const void* sid) {
  // The length comes from the count byte alone, so the caller must pass a SID that valid_sid
  // accepts.
  return kHeaderSize + static_cast<const BYTE*>(sid)[1] * sizeof(DWORD);
}

bool sids_equal(const void* a, const void* b) {
  // Lengths are compared first, so memcmp never reads past the shorter SID.
  return valid_sid(a) && valid_sid(b) && sid_length(a) == sid_length(b) && std::memcmp(a, b, sid_length(a)) == 0;
}

}  // namespace vwin::security

extern "C" {

BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority, BYTE nSubAuthorityCount,
                                     DWORD nSubAuthority0, DWORD nSubAuthority1, DWORD nSubAuthority2,
                                     DWORD nSubAuthority3, DWORD nSubAuthority4, DWORD nSubAuthority5,
                                     DWORD nSubAuthority6, DWORD nSubAuthority7, PSID* pSid) {
  // Only eight sub-authority parameters exist, so a larger count is rejected.
  if (!pIdentifierAuthority || !pSid || nSubAuthorityCount > 8) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD subs[8] = {nSubAuthority0, nSubAuthority1, nSubAuthority2, nSubAuthority3,
                         nSubAuthority4, nSubAuthority5, nSubAuthority6, nSubAuthority7};
  // Only the bytes the count needs are allocated. FreeSid releases them with free.
  auto* sid = static_cast<SID*>(std::malloc(vwin::security::kHeaderSize + nSubAuthorityCount * sizeof(DWORD)));
  if (!sid) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  sid->Revision = SID_REVISION;
  sid->SubAuthorityCount = nSubAuthorityCount;
  sid->IdentifierAuthority = *pIdentifierAuthority;
  // Parameters beyond nSubAuthorityCount are ignored.
  std::memcpy(sid->SubAuthority, subs, nSubAuthorityCount * sizeof(DWORD));
  *pSid = sid;
  return TRUE;
}

PVOID WINAPI FreeSid(PSID pSid) {
  std::free(pSid);
  return nullptr;
}

BOOL WINAPI EqualSid(PSID pSid1, PSID pSid2) {
  if (!vwin::security::valid_sid(pSid1) || !vwin::security::valid_sid(pSid2)) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  const BOOL equal = vwin::security::sids_equal(pSid1, pSid2) ? TRUE : FALSE;
  // The last error is cleared even when the SIDs differ, so a caller can tell "unequal" from
  // "invalid" through GetLastError.
  SetLastError(ERROR_SUCCESS);
  return equal;
}

BOOL WINAPI IsValidSid(PSID pSid) {
  return vwin::security::valid_sid(pSid) ? TRUE : FALSE;
}

DWORD WINAPI GetLengthSid(PSID pSid) {
  return vwin::security::sid_length(pSid);
}

}  // extern "C"
