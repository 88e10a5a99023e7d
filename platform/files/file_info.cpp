/*
 * Reports a host path's attributes, size and creation, access and write times from a single statx
 * call, which follows links. Unix seconds and nanoseconds become FILETIME ticks of 100 nanoseconds
 * counted from 1601.
 */
#include "files/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "errhandlingapi.h"
#include "files/attributes.h"
#include "machine/machine.h"

namespace vwin::files {

FILETIME to_filetime(std::int64_t seconds, std::uint32_t nanoseconds) {
  constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
  // Example: seconds 0 with 250 nanoseconds gives 11644473600 × 10,000,000 + 2 =
  // 116444736000000002 ticks; the part below 100 ns is dropped.
  const auto ticks = static_cast<std::uint64_t>((seconds + kSecondsFrom1601To1970) * 10'000'000 + nanoseconds / 100);
  return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

std::optional<FileInfo> file_info(const std::filesystem::path& host) {
  struct statx sx {};
  if (statx(AT_FDCWD, host.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    SetLastError(error_from_errno(errno, host));
    return std::nullopt;
  }
  struct stat st {};
  // Only st_mode is filled; the other stat fields stay zero when passed to attributes_of.
  st.st_mode = sx.stx_mode;
  FileInfo info;
  info.attributes = attributes_of(host, st);
  info.size = S_ISDIR(st.st_mode) ? 0 : sx.stx_size;
  // When the file system reports no birth time, the last write time serves as the creation time.
  const auto& born = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
  info.creation = to_filetime(born.tv_sec, born.tv_nsec);
  info.last_access = to_filetime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  info.last_write = to_filetime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  return info;
}

}  // namespace vwin::files
