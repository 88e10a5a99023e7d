// The open-file table lives in the machine's state folder, so every process of the machine shares it.
//
// Each file that is open somewhere has a lock file state/open-files/<device>-<inode>.lock (the key is
// the file's identity, so an open follows the file through a rename). Every open that takes part in
// sharing keeps its own open file description of the lock file and holds shared open-file-description
// (OFD) byte-range locks on it: one byte for each right it uses and one for each right it refuses to
// share.
//
//   byte 0, 1, 2   the open reads, writes, deletes
//   byte 3, 4, 5   the open does not share reading, writing, deleting
//   byte 8         the gate
//
// A new open must find unheld the "does not share" byte of every right it uses, and the "uses" byte of
// every right it does not share. The test and the taking of its own bytes happen while it holds the
// gate exclusively, so two opens can never both pass. OFD locks belong to the open file description,
// not to the process: two handles of one process see each other, and the kernel drops every lock of a
// process that dies, so a crashed program never leaves a file locked. The descriptors are close-on-exec;
// a child made by fork() without exec shares the opens of its parent, as inherited handles do.
//
// The last open to end removes the lock file, under the gate. An opener that took the gate on a lock
// file that was removed meanwhile (its inode no longer has the name) opens the name again.
#include "files/share_table.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "errhandlingapi.h"
#include "files/access_rights.h"
#include "files/service_holds.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::files {
namespace {

namespace fs = std::filesystem;

enum Byte : off_t { uses_read = 0, uses_write, uses_delete, refuses_read, refuses_write, refuses_delete, gate = 8 };
constexpr off_t kRightBytes = 6;

bool set_lock(int fd, short type, off_t start, off_t length, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  int result;
  do {
    result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Whether another open file description holds a lock on any of the bytes.
bool held_elsewhere(int fd, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
  return fl.l_type != F_UNLCK;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

fs::path lock_file_path(const struct stat& st) {
  char name[64];
  std::snprintf(name, sizeof name, "%llx-%llx.lock", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  return machine().state_dir() / "open-files" / name;
}

// Opens the lock file and takes its gate; the result is a description of the file the name has now.
std::optional<UniqueFd> open_gated(const fs::path& path) {
  for (;;) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.valid() && errno == ENOENT) {
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
      fd = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    }
    if (!fd.valid() || !set_lock(fd.get(), F_WRLCK, gate, 1, true)) {
      SetLastError(error_from_errno(errno, path));
      return std::nullopt;
    }
    struct stat held {
    }, named{};
    if (fstat(fd.get(), &held) == 0 && ::stat(path.c_str(), &named) == 0 && same_file(held, named)) return fd;
  }
}

bool conflicts_with_table(int fd, const OpenMode& mode) {
  return (mode.read && held_elsewhere(fd, refuses_read, 1)) || (mode.write && held_elsewhere(fd, refuses_write, 1)) ||
         (mode.del && held_elsewhere(fd, refuses_delete, 1)) ||
         (!mode.share_read && held_elsewhere(fd, uses_read, 1)) ||
         (!mode.share_write && held_elsewhere(fd, uses_write, 1)) ||
         (!mode.share_delete && held_elsewhere(fd, uses_delete, 1));
}

bool take_bytes(int fd, const OpenMode& mode) {
  const std::pair<bool, Byte> bytes[] = {
      {mode.read, uses_read},           {mode.write, uses_write},           {mode.del, uses_delete},
      {!mode.share_read, refuses_read}, {!mode.share_write, refuses_write}, {!mode.share_delete, refuses_delete}};
  for (const auto& [wanted, byte] : bytes)
    if (wanted && !set_lock(fd, F_RDLCK, byte, 1, false)) return false;
  return true;
}

}  // namespace

ShareLock::~ShareLock() {
  if (!fd_.valid()) return;
  const int fd = fd_.get();
  set_lock(fd, F_WRLCK, gate, 1, true);
  set_lock(fd, F_UNLCK, 0, kRightBytes, false);
  if (!held_elsewhere(fd, 0, kRightBytes)) {
    struct stat held {
    }, named{};
    if (fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && same_file(held, named)) ::unlink(path_.c_str());
  }
}

std::optional<ShareLock> register_open(const struct stat& st, DWORD mapped_access, DWORD share) {
  if (!takes_part_in_sharing(mapped_access)) return ShareLock();
  const OpenMode mode = OpenMode::of(mapped_access, share);
  if (!service_holds_allow(st, mode)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return std::nullopt;
  }
  const fs::path path = lock_file_path(st);
  auto fd = open_gated(path);
  if (!fd) return std::nullopt;
  const int raw = fd->get();
  ShareLock lock(std::move(*fd), path);  // from here on, every exit drops the gate and cleans up
  if (conflicts_with_table(raw, mode)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return std::nullopt;
  }
  if (!take_bytes(raw, mode)) {
    SetLastError(error_from_errno(errno, path));
    return std::nullopt;
  }
  set_lock(raw, F_UNLCK, gate, 1, false);
  return lock;
}

}  // namespace vwin::files
