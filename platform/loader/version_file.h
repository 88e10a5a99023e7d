// The version block of a file named the way programs name it to GetFileVersionInfo: a full or relative
// path, or a bare name found through the library search order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "loader/byte_source.h"
#include "windef.h"

namespace vwin::loader {

struct VersionBlock {
  std::vector<std::uint8_t> bytes;  // the VS_VERSIONINFO block, cut to its root record's length
  DWORD error = 0;                  // or why there is none (see read_file_version_block)
};

// The version block of a PE image.
VersionBlock read_version_block(const ByteSource& image);

// The file's VS_VERSIONINFO block, cut to its root record's length; nullopt with the last error set:
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND / ERROR_ACCESS_DENIED for the file, ERROR_BAD_FORMAT for
// something that is no PE image or whose version block is damaged, ERROR_RESOURCE_DATA_NOT_FOUND,
// ERROR_RESOURCE_TYPE_NOT_FOUND, ... when it has no version resource.
std::optional<std::vector<std::uint8_t>> read_file_version_block(std::u16string_view name);

}  // namespace vwin::loader
