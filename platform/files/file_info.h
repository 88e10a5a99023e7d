// What a search or GetFileAttributesEx reports about a file: attributes, size and the three times.
#pragma once

#include <filesystem>
#include <optional>

#include "windef.h"

namespace vwin::files {

struct FileInfo {
  DWORD attributes = 0;
  ULONGLONG size = 0;
  FILETIME creation{}, last_access{}, last_write{};
};

// Follows links. Fails (last error ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND, ...) when missing.
std::optional<FileInfo> file_info(const std::filesystem::path& host);

// 100-nanosecond intervals since 1601-01-01 UTC.
FILETIME to_filetime(std::int64_t seconds, std::uint32_t nanoseconds);

}  // namespace vwin::files
