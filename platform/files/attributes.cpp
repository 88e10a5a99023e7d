/*
 * Reads and writes a file's attributes as decimal text in an extended attribute, by path or by
 * descriptor. Reading masks the stored value to the settable attributes and takes the directory
 * bit from the stat. Writing stores only the settable bits, and a refusal sets the last error.
 */
#include "files/attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::files {
namespace {

constexpr const char* kAttributeName = "user.vwin.attributes";

// `length` is the xattr read's result: when it is not positive (the attribute is missing or
// unreadable) the default stays. from_chars reads only `length` bytes, so `text` need not be
// terminated, and text that does not parse also keeps the default. For example, a file with no
// attribute yields FILE_ATTRIBUTE_ARCHIVE, and stored "0" yields FILE_ATTRIBUTE_NORMAL.
DWORD report(const struct stat& st, ssize_t length, const char* text) {
  const bool directory = S_ISDIR(st.st_mode);
  DWORD stored = directory ? 0 : FILE_ATTRIBUTE_ARCHIVE;
  if (length > 0) std::from_chars(text, text + length, stored);
  stored &= kStoredAttributes;
  if (directory) return stored | FILE_ATTRIBUTE_DIRECTORY;
  return stored ? stored : FILE_ATTRIBUTE_NORMAL;
}

std::string stored_text(DWORD attributes) {
  return std::to_string(attributes & kStoredAttributes);
}

}  // namespace

DWORD attributes_of(const std::filesystem::path& host, const struct stat& st) {
  char text[16];
  return report(st, getxattr(host.c_str(), kAttributeName, text, sizeof text), text);
}

DWORD attributes_of(int fd, const struct stat& st) {
  char text[16];
  return report(st, fgetxattr(fd, kAttributeName, text, sizeof text), text);
}

bool store_attributes(const std::filesystem::path& host, DWORD attributes) {
  const std::string text = stored_text(attributes);
  if (setxattr(host.c_str(), kAttributeName, text.data(), text.size(), 0) == 0) return true;
  // ENOTSUP, a file system without user extended attributes, is reported separately from the
  // errors mapped from errno.
  SetLastError(errno == ENOTSUP ? ERROR_NOT_SUPPORTED : error_from_errno(errno, host));
  return false;
}

bool store_attributes(int fd, DWORD attributes) {
  const std::string text = stored_text(attributes);
  if (fsetxattr(fd, kAttributeName, text.data(), text.size(), 0) == 0) return true;
  SetLastError(errno == ENOTSUP ? ERROR_NOT_SUPPORTED : ERROR_ACCESS_DENIED);
  return false;
}

}  // namespace vwin::files
