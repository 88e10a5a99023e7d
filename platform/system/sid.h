// Security identifiers as bytes in the platform's layout: revision, sub-authority count, the 48-bit
// identifier authority (big-endian) and the 32-bit sub-authorities.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "windef.h"

namespace vwin::security {

using SidBytes = std::vector<BYTE>;

SidBytes make_sid(std::uint64_t authority, std::initializer_list<DWORD> sub_authorities);
// Whether `sid` is a well-formed SID (revision 1, at most 15 sub-authorities).
bool valid_sid(const void* sid);
// The size of a well-formed SID in bytes.
DWORD sid_length(const void* sid);
bool sids_equal(const void* a, const void* b);

}  // namespace vwin::security
