// Opening and creating files as CreateFile does, for CreateFile itself and for the calls that open
// files on the caller's behalf (CopyFile).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "files/file_object.h"
#include "windef.h"

namespace vwin::files {

struct OpenRequest {
  DWORD access = 0;  // generic rights allowed
  DWORD share = 0;
  DWORD disposition = 0;
  DWORD flags_and_attributes = 0;
  // CREATE_ALWAYS refuses to replace a hidden or system file unless asked to give those attributes.
  bool refuse_hidden_replace = true;
};

struct OpenResult {
  std::shared_ptr<FileObject> file;
  bool existed = false;  // the disposition found the file already there
};

// Fails with the last error CreateFile sets: ERROR_FILE_EXISTS, ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED (read-only, folder), ERROR_SHARING_VIOLATION,
// ERROR_INVALID_PARAMETER.
std::optional<OpenResult> open_file(const std::filesystem::path& host, const OpenRequest& request);

}  // namespace vwin::files
