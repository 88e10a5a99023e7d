// The kernel object behind a file handle: the Linux file, the open's rights and its entry in the
// machine's open-file table. The file pointer is the Linux descriptor's offset, so every handle has
// its own.
#pragma once

#include <filesystem>

#include "base/base.h"
#include "files/share_table.h"
#include "windef.h"

namespace vwin::files {

class FileObject : public KernelObject {
 public:
  // `delete_on_close`: the Linux path to remove when the handle is closed (empty for none).
  FileObject(UniqueFd fd, ShareLock share, DWORD mapped_access, bool directory, std::filesystem::path delete_on_close)
      : fd_(std::move(fd)),
        share_(std::move(share)),
        access_(mapped_access),
        directory_(directory),
        delete_on_close_(std::move(delete_on_close)) {}
  ~FileObject() override;

  int fd() const { return fd_.get(); }
  DWORD access() const { return access_; }
  bool is_directory() const { return directory_; }

 private:
  UniqueFd fd_;
  ShareLock share_;
  DWORD access_;
  bool directory_;
  std::filesystem::path delete_on_close_;
};

}  // namespace vwin::files
