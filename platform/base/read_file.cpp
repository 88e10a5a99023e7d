/*
 * Reads a file into a string in 64 KiB chunks, returning an errno instead of throwing, and turns
 * that errno into text a person can read.
 */
#include "base/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/unique_fd.h"

namespace vwin {

int read_whole_file(const std::filesystem::path& path, std::string& content) {
  // Cleared first; a read that fails partway leaves the part already read.
  content.clear();
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return errno;
  // A folder opens for reading, so it is turned away here with EISDIR.
  if (S_ISDIR(st.st_mode)) return EISDIR;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    // A read of 0 bytes is the end of the file.
    if (n == 0) return 0;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    content.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string read_error_text(int error) {
  return error == EISDIR ? "is a folder, not a file" : std::strerror(error);
}

}  // namespace vwin
