// Reading and rewriting INI files on the Linux disk, and the identity of a file's contents on disk
// (device, inode, size, modification and change times) that tells the cache when to read again.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/base.h"

namespace vwin::profile {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const struct stat& info);
std::int64_t realtime_now_ns();

// A file's contents may still change without changing its stamp while its modification time lies
// within the file system's timestamp granularity of `checked_at_ns`.
bool stamp_is_racy(const FileStamp& stamp, std::int64_t checked_at_ns);

struct FileSnapshot {
  std::string bytes;
  FileStamp stamp;
  std::int64_t read_at_ns = 0;  // taken before reading
};

// Reads a whole file. Returns 0, or the errno of the failure (EISDIR for a folder).
int read_snapshot(const std::filesystem::path& path, FileSnapshot& snapshot);
// Reads the rest of an open file from its start.
int read_descriptor(int fd, std::string& bytes);
// Gives the file `to` the permissions and extended attributes (where the file attributes are kept) of
// the file `from`. Returns 0, or the errno of the step that failed.
int copy_file_metadata(int from, int to);

}  // namespace vwin::profile
