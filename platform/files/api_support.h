// Small pieces shared by the API functions of the module: path arguments and caller buffers.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "windef.h"

namespace vwin::files {

// The Linux file a path argument names (WOW64 redirection, MAX_PATH limit); a null argument fails
// with ERROR_PATH_NOT_FOUND. The last error is set on failure.
std::optional<std::filesystem::path> resolve_path(LPCWSTR path);

// The Linux file a path argument names, when the machine's user may change it (create, write, delete,
// rename, change its attributes): a standard user may not change the Windows folder (its Temp folder
// aside) or the program folders, as the platform's default permissions have it. A refusal is
// ERROR_ACCESS_DENIED; the last error is set on every failure.
std::optional<std::filesystem::path> resolve_path_to_change(LPCWSTR path);
bool user_may_change(const std::filesystem::path& host);

// The buffer protocol of the functions that return a path: when the text and its terminator fit in
// `size` units they are copied and the text's length is returned; otherwise the buffer is left alone
// and the size it needs, terminator included, is returned.
template <typename Char>
DWORD copy_or_need(std::basic_string_view<Char> text, Char* buffer, DWORD size) {
  if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = Char{};
  return static_cast<DWORD>(text.size());
}

}  // namespace vwin::files
