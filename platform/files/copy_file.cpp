// CopyFile: a file's data, attributes and last-write time to another file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "files/api_support.h"
#include "files/attributes.h"
#include "files/open_file.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::files {
namespace {

namespace fs = std::filesystem;

bool copy_with_buffer(int from, int to) {
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

// Copies every byte; the kernel copies on its own where the file system lets it.
bool copy_data(int from, int to) {
  for (;;) {
    const ssize_t n = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) return copy_with_buffer(from, to);
    return false;
  }
}

void remove_if_still_named(int fd, const fs::path& host) {
  struct stat opened {
  }, named{};
  if (fstat(fd, &opened) == 0 && ::stat(host.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
      opened.st_ino == named.st_ino)
    ::unlink(host.c_str());
}

// Fails with the last error set: ERROR_FILE_EXISTS (the target exists and `fail_if_exists`),
// ERROR_ACCESS_DENIED (read-only target, a folder), ERROR_SHARING_VIOLATION (the source is open for
// writing or unshared, the target is open or held at all), ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND.
// The target gets the source's attributes with "archive", and its last-write time.
bool copy_file(const fs::path& from, const fs::path& to, bool fail_if_exists) {
  auto source = open_file(
      from, {.access = GENERIC_READ, .share = FILE_SHARE_READ | FILE_SHARE_DELETE, .disposition = OPEN_EXISTING});
  if (!source) return false;
  struct stat st {};
  if (fstat(source->file->fd(), &st) != 0) {
    SetLastError(error_from_errno(errno, from));
    return false;
  }
  const DWORD attributes = attributes_of(source->file->fd(), st) & kStoredAttributes;
  auto target = open_file(to, {.access = GENERIC_WRITE | DELETE,
                               .share = 0,
                               .disposition = static_cast<DWORD>(fail_if_exists ? CREATE_NEW : CREATE_ALWAYS),
                               .flags_and_attributes = attributes,
                               .refuse_hidden_replace = false});
  if (!target) return false;
  const int out = target->file->fd();
  if (!copy_data(source->file->fd(), out)) {
    const DWORD error = error_from_errno(errno, to);
    remove_if_still_named(out, to);
    SetLastError(error);
    return false;
  }
  const struct timespec times[2] = {{0, UTIME_NOW}, st.st_mtim};
  futimens(out, times);
  return true;
}

}  // namespace
}  // namespace vwin::files

using namespace vwin;

extern "C" BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  auto from = files::resolve_path(lpExistingFileName);
  if (!from) return FALSE;
  auto to = files::resolve_path_to_change(lpNewFileName);
  if (!to) return FALSE;
  return files::copy_file(*from, *to, bFailIfExists != FALSE) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  const WideArg from(lpExistingFileName), to(lpNewFileName);
  return CopyFileW(from.get(), to.get(), bFailIfExists);
}
