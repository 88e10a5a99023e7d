/*
 * The bounds-checked reads are implemented here. u16 and u32 decode little-endian values through
 * the virtual read. MemorySource copies from a span that it does not own, and FileSource reads
 * with pread at explicit offsets, so reads never share a file position.
 */
#include "loader/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace vwin::loader {

std::optional<std::uint16_t> ByteSource::u16(std::uint64_t offset) const {
  std::array<std::uint8_t, 2> b{};
  if (!read(offset, b)) return std::nullopt;
  // The value is little-endian: bytes 0x34 and 0x12 give 0x1234.
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::optional<std::uint32_t> ByteSource::u32(std::uint64_t offset) const {
  std::array<std::uint8_t, 4> b{};
  if (!read(offset, b)) return std::nullopt;
  // b[3] is widened to an unsigned 32-bit value before the shift by 24, so its top bit does not
  // land in a signed int.
  return static_cast<std::uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

bool MemorySource::read(std::uint64_t offset, std::span<std::uint8_t> out) const {
  // The check is written as a subtraction so that offset + size cannot overflow; with 10 bytes,
  // reading 4 at offset 8 fails because 4 > 2.
  if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
  return true;
}

std::optional<FileSource> FileSource::open(const std::filesystem::path& file, int& err) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // A directory is reported as EISDIR; an fstat failure keeps its own errno.
    err = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    return std::nullopt;
  }
  // The size is recorded once, at open, and every read is checked against it.
  return FileSource(fd, static_cast<std::uint64_t>(info.st_size));
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

FileSource::FileSource(FileSource&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

bool FileSource::read(std::uint64_t offset, std::span<std::uint8_t> out) const {
  if (offset > size_ || out.size() > size_ - offset) return false;
  std::size_t done = 0;
  while (done < out.size()) {
    // pread may return fewer bytes than asked, so the loop continues until done. EINTR is retried,
    // while 0 (the file ended early) or another error returns false.
    const ssize_t n = pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace vwin::loader
