// Files written whole: the new content goes to a temporary file beside the target, which is then
// renamed over it, so a reader sees the old content or the new, never a part. Each writer says how
// durable the new content must be.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/unique_fd.h"

namespace vwin {

enum class Durability {
  // Readers see the old content or the new. After a power loss either may be on disk.
  replace,
  // As replace, and the content and the rename are on disk before the call returns.
  synced,
};

// Returns 0, or the errno of the step that failed; the target then keeps its old content and no
// temporary file is left. `written`, when given, receives the new file open for reading and writing.
int write_file_atomically(const std::filesystem::path& path, std::string_view content, Durability durability,
                          UniqueFd* written = nullptr);

}  // namespace vwin
