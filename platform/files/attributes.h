// File attributes (read-only, hidden, system, archive, ...) kept with each file in the user extended
// attribute user.vwin.attributes, as decimal text. A file that has none (put on the disk by other
// means) counts as "archive"; a folder as having no attribute besides "directory". The directory bit
// always comes from the disk.
#pragma once

#include <sys/stat.h>

#include <filesystem>

#include "fileapi.h"
#include "windef.h"

namespace vwin::files {

// The attributes SetFileAttributes and CreateFile can give a file.
inline constexpr DWORD kStoredAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                           FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Attributes as GetFileAttributes reports them for the file at `host`, which `st` describes:
// FILE_ATTRIBUTE_NORMAL for a file with none.
DWORD attributes_of(const std::filesystem::path& host, const struct stat& st);
DWORD attributes_of(int fd, const struct stat& st);

// Stores the settable part of `attributes`; false with the last error set when the disk refuses.
bool store_attributes(const std::filesystem::path& host, DWORD attributes);
bool store_attributes(int fd, DWORD attributes);

inline bool is_read_only(DWORD attributes) {
  return attributes & FILE_ATTRIBUTE_READONLY;
}

}  // namespace vwin::files
