/*
 * Implements the lock-file side of named mutexes with one-byte open file description locks. join
 * probes byte 0 to learn whether any process has the file open, resets the mark when none does,
 * and keeps a shared lock on byte 0 while the file stays open. try_own and disown bracket
 * ownership with a lock on byte 1 and keep the mark in byte 2 current.
 */
#include "system/mutex_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::sync {
namespace {

constexpr off_t kPresenceByte = 0;
constexpr off_t kOwnershipByte = 1;
constexpr off_t kAbandonedMark = 2;

bool lock_byte(int fd, off_t byte, short type, bool block) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  for (;;) {
    // Retries only on EINTR. The non-blocking form fails at once while another description holds a
    // conflicting lock.
    if (fcntl(fd, block ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void write_mark(int fd, bool abandoned) {
  const char value = abandoned ? 1 : 0;
  (void)!pwrite(fd, &value, 1, kAbandonedMark);
}

bool read_mark(int fd) {
  char value = 0;
  return pread(fd, &value, 1, kAbandonedMark) == 1 && value == 1;
}

}  // namespace

std::unique_ptr<MutexFile> MutexFile::join(const std::filesystem::path& file, bool create, Join& how) {
  std::error_code ignored;
  if (create) std::filesystem::create_directories(file.parent_path(), ignored);
  const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : error_from_errno(errno, file));
    return nullptr;
  }
  std::unique_ptr<MutexFile> joined(new MutexFile(fd));
  if (lock_byte(fd, kPresenceByte, F_WRLCK, false)) {
    // Nobody has the mutex open: it is new, whatever an earlier one left in the file.
    if (!create) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    write_mark(fd, false);
    // Downgrades the exclusive lock to shared so that later joiners' shared locks succeed.
    lock_byte(fd, kPresenceByte, F_RDLCK, false);
    how = Join::created;
    return joined;
  }
  // Another process has it; a creator holds the byte exclusively only for a moment.
  if (!lock_byte(fd, kPresenceByte, F_RDLCK, true)) {
    SetLastError(error_from_errno(errno, file));
    return nullptr;
  }
  how = Join::opened;
  return joined;
}

MutexFile::~MutexFile() {
  close(fd_);
}

std::optional<bool> MutexFile::try_own() {
  if (!lock_byte(fd_, kOwnershipByte, F_WRLCK, false)) return std::nullopt;
  const bool abandoned = read_mark(fd_);
  // Set while owned, so if this process dies before disown the next owner reads 1.
  write_mark(fd_, true);
  return abandoned;
}

void MutexFile::disown(bool abandoned) {
  // Writing the mark before unlocking keeps the next owner from reading a stale value.
  write_mark(fd_, abandoned);
  lock_byte(fd_, kOwnershipByte, F_UNLCK, false);
}

}  // namespace vwin::sync
