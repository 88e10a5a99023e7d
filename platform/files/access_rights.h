// How an open's access mask and share mode take part in sharing: only reading, writing and deleting
// a file's data conflict with other opens; attribute and security access never do.
#pragma once

#include "fileapi.h"
#include "windef.h"

namespace vwin::files {

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The specific rights that generic rights stand for, as the file object type maps them.
inline DWORD map_generic_access(DWORD access) {
  if (access & GENERIC_READ) access |= FILE_GENERIC_READ;
  if (access & GENERIC_WRITE) access |= FILE_GENERIC_WRITE;
  if (access & GENERIC_EXECUTE) access |= FILE_GENERIC_EXECUTE;
  if (access & (GENERIC_ALL | MAXIMUM_ALLOWED)) access |= FILE_ALL_ACCESS;
  return access & ~static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED);
}

inline bool reads_data(DWORD access) {
  return access & (FILE_READ_DATA | FILE_EXECUTE);
}
inline bool writes_data(DWORD access) {
  return access & (FILE_WRITE_DATA | FILE_APPEND_DATA);
}
inline bool deletes(DWORD access) {
  return access & DELETE;
}
inline bool takes_part_in_sharing(DWORD access) {
  return reads_data(access) || writes_data(access) || deletes(access);
}

// One open's view for the sharing check: the rights it uses and the rights it lets others use.
struct OpenMode {
  bool read = false, write = false, del = false;
  bool share_read = false, share_write = false, share_delete = false;

  static OpenMode of(DWORD mapped_access, DWORD share) {
    return {reads_data(mapped_access),      writes_data(mapped_access),      deletes(mapped_access),
            (share & FILE_SHARE_READ) != 0, (share & FILE_SHARE_WRITE) != 0, (share & FILE_SHARE_DELETE) != 0};
  }
};

// Whether two opens of one file can exist together: each must share what the other uses.
inline bool compatible(const OpenMode& a, const OpenMode& b) {
  const auto allows = [](const OpenMode& holder, const OpenMode& other) {
    return (!other.read || holder.share_read) && (!other.write || holder.share_write) &&
           (!other.del || holder.share_delete);
  };
  return allows(a, b) && allows(b, a);
}

}  // namespace vwin::files
