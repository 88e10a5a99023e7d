// The machine's table of open files, seen by every process of the machine: the sharing check that
// makes a conflicting open fail with ERROR_SHARING_VIOLATION.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "base/base.h"
#include "windef.h"

namespace vwin::files {

// One open registered in the table; dropping it ends the open. An open that uses no data rights
// (attributes only) takes no part in sharing and registers nothing.
class ShareLock {
 public:
  ShareLock() = default;
  ShareLock(UniqueFd lock_file, std::filesystem::path path) : fd_(std::move(lock_file)), path_(std::move(path)) {}
  ~ShareLock();
  ShareLock(ShareLock&&) noexcept = default;
  ShareLock& operator=(ShareLock&&) = delete;

 private:
  UniqueFd fd_;
  std::filesystem::path path_;
};

// Registers an open of the file `st` describes with the (generic-mapped) access and share mode.
// Fails with ERROR_SHARING_VIOLATION when an open of any process of the machine, or a service's
// hold, conflicts; with another error when the table cannot be reached.
std::optional<ShareLock> register_open(const struct stat& st, DWORD mapped_access, DWORD share);

}  // namespace vwin::files
