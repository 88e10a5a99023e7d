/*
 * Linux file I/O for profile files: whole-file reads taken after lock_descriptor in shared mode,
 * stamps from stat, and the test for stamps too recent to trust. read_snapshot takes the clock
 * before opening and the stamp after reading. A caller can then compare stamps and pass read_at_ns
 * to stamp_is_racy to learn whether equal stamps may still hide a change. copy_file_metadata gives
 * one open file the mode and extended attributes of another.
 */
#include "profile/ini_file.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace vwin::profile {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
// Linux stamps files from a clock that advances once per scheduler tick (at most 10 ms); file systems
// that keep whole seconds (FAT) may round to two.
constexpr std::int64_t kFineGranularityNs = 50'000'000;
constexpr std::int64_t kCoarseGranularityNs = 2 * kNsPerSecond;

std::int64_t to_ns(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

}  // namespace

FileStamp stamp_of(const struct stat& info) {
  FileStamp stamp;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified_ns = to_ns(info.st_mtim);
  stamp.changed_ns = to_ns(info.st_ctim);
  return stamp;
}

std::int64_t realtime_now_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return to_ns(now);
}

bool stamp_is_racy(const FileStamp& stamp, std::int64_t checked_at_ns) {
  // A modification time on a whole second is taken to come from a whole-second file system.
  // Modified at 10.000 s and checked at 11.5 s is racy, since 1.5 s is under 2 s; modified at
  // 10.02 s and checked at 10.1 s is not, since 80 ms is at least 50 ms.
  const bool whole_seconds = stamp.modified_ns % kNsPerSecond == 0;
  const std::int64_t granularity = whole_seconds ? kCoarseGranularityNs : kFineGranularityNs;
  return checked_at_ns - stamp.modified_ns < granularity;
}

int read_descriptor(int fd, std::string& bytes) {
  bytes.clear();
  char chunk[65536];
  off_t offset = 0;
  for (;;) {
    // pread at an explicit offset ignores the descriptor's position; an interrupted call is
    // retried, and a zero-length read marks the end of the file.
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    bytes.append(chunk, static_cast<std::size_t>(n));
    offset += n;
  }
}

int read_snapshot(const std::filesystem::path& path, FileSnapshot& snapshot) {
  snapshot.read_at_ns = realtime_now_ns();
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return errno;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return errno;
  // Opening a folder read-only succeeds, so folders are refused here.
  if (S_ISDIR(info.st_mode)) return EISDIR;
  // Writers hold the exclusive lock while they read, edit and replace the file.
  if (const int err = lock_descriptor(file.get(), LockMode::shared)) return err;
  if (const int err = read_descriptor(file.get(), snapshot.bytes)) return err;
  // The stamp after reading: a change made while reading shows as a newer stamp or a racy one.
  if (::fstat(file.get(), &info) != 0) return errno;
  snapshot.stamp = stamp_of(info);
  return 0;
}

int copy_file_metadata(int from, int to) {
  struct stat info {};
  if (::fstat(from, &info) != 0) return errno;
  // The mask 07777 keeps the permission, set-id and sticky bits and drops the file-type bits.
  if (::fchmod(to, info.st_mode & 07777) != 0) return errno;
  const ssize_t list_size = ::flistxattr(from, nullptr, 0);
  // A file with no attributes, or a file system without them (ENOTSUP), is not a failure.
  if (list_size <= 0) return list_size < 0 && errno != ENOTSUP ? errno : 0;
  std::string names(static_cast<std::size_t>(list_size), '\0');
  const ssize_t listed = ::flistxattr(from, names.data(), names.size());
  if (listed < 0) return errno;
  for (std::size_t at = 0; at < static_cast<std::size_t>(listed); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    std::string value(256, '\0');
    ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
    // A value longer than 256 bytes fails with ERANGE; the code then asks for its size and repeats
    // the read.
    if (got < 0 && errno == ERANGE) {
      value.resize(static_cast<std::size_t>(::fgetxattr(from, name, nullptr, 0)));
      got = ::fgetxattr(from, name, value.data(), value.size());
    }
    if (got < 0) return errno;
    if (::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0) return errno;
  }
  return 0;
}

}  // namespace vwin::profile
