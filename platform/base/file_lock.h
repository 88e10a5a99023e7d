// Locks between the processes of the machine: a flock on a lock file (made when missing) or on a file
// already open. The lock goes with the descriptor, so it is released when the owner goes away and also
// when the process dies. A wait interrupted by a signal is taken up again.
#pragma once

#include <filesystem>

#include "base/unique_fd.h"

namespace vwin {

enum class LockMode { shared, exclusive };

// Waits for the lock on an open descriptor. Returns 0 or the errno of the failure.
int lock_descriptor(int fd, LockMode mode);

class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& lock_file, LockMode mode = LockMode::exclusive);
  bool locked() const { return error_ == 0; }
  int error() const { return error_; }  // the errno when not locked

 private:
  UniqueFd fd_;
  int error_ = 0;
};

}  // namespace vwin
