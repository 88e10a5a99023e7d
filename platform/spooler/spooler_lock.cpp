#include "spooler/spooler_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>

#include "base/base.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::spooler {
namespace {

namespace fs = std::filesystem;

// The threads of this process take turns on the recursive mutex; the first scope of a turn takes the
// machine-wide flock and the last one drops it.
struct ProcessLock {
  std::recursive_mutex mutex;
  int depth = 0;
  std::optional<FileLock> file;
};

ProcessLock& process_lock() {
  static ProcessLock lock;
  return lock;
}

DWORD take_file_lock(ProcessLock& lock) {
  const fs::path dir = machine().state_dir() / "spooler";
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path file = dir / "lock";
  lock.file.emplace(file);
  if (lock.file->locked()) return ERROR_SUCCESS;
  const DWORD error = error_from_errno(lock.file->error(), file);
  lock.file.reset();
  return error;
}

}  // namespace

SpoolerLock::SpoolerLock() {
  ProcessLock& lock = process_lock();
  lock.mutex.lock();
  if (lock.depth == 0) error_ = take_file_lock(lock);
  if (error_ != ERROR_SUCCESS) {
    lock.mutex.unlock();
    return;
  }
  ++lock.depth;
}

SpoolerLock::~SpoolerLock() {
  if (error_ != ERROR_SUCCESS) return;
  ProcessLock& lock = process_lock();
  if (--lock.depth == 0) lock.file.reset();  // closing the descriptor drops the flock
  lock.mutex.unlock();
}

}  // namespace vwin::spooler
