/*
 * Takes shared or exclusive flock locks, waiting until they are granted and retrying when a signal
 * interrupts the wait. FileLock opens or creates its lock file and holds the lock as long as its
 * descriptor lives.
 */
#include "base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace vwin {

int lock_descriptor(int fd, LockMode mode) {
  const int operation = mode == LockMode::exclusive ? LOCK_EX : LOCK_SH;
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

FileLock::FileLock(const std::filesystem::path& lock_file, LockMode mode)
    : fd_(::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  // error_ holds open's errno when the file cannot be opened, otherwise the result of the lock.
  error_ = fd_.valid() ? lock_descriptor(fd_.get(), mode) : errno;
}

}  // namespace vwin
