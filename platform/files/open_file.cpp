/*
 * Opens or creates a host file for a CreateFile-style request. Generic rights are mapped, the
 * request is validated, the disposition picks between opening and creating, and a file that
 * already existed is checked against directory and attribute rules. The open is entered in the
 * share table before the file is truncated or given attributes, so a sharing conflict leaves the
 * contents untouched. The FileObject returned owns the descriptor, the share claim and any
 * delete-on-close path, and the result also tells whether the file already existed.
 */
#include "files/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "errhandlingapi.h"
#include "files/access_rights.h"
#include "files/attributes.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::files {
namespace {

namespace fs = std::filesystem;

bool valid_request(const OpenRequest& r, DWORD access) {
  // The range test relies on the dispositions being consecutive values from CREATE_NEW to
  // TRUNCATE_EXISTING.
  if (r.disposition < CREATE_NEW || r.disposition > TRUNCATE_EXISTING) return false;
  if (r.share & ~kShareAll) return false;
  if (r.disposition == TRUNCATE_EXISTING && !(access & FILE_WRITE_DATA)) return false;
  // Delete-on-close needs DELETE among the mapped rights, and truncation needs FILE_WRITE_DATA.
  if ((r.flags_and_attributes & FILE_FLAG_DELETE_ON_CLOSE) && !(access & DELETE)) return false;
  return true;
}

int linux_open_flags(DWORD access) {
  const bool read = reads_data(access), write = writes_data(access);
  int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  // An append-only open gets O_APPEND, so the kernel places every write at the end whatever the
  // file pointer says.
  if ((access & FILE_APPEND_DATA) && !(access & FILE_WRITE_DATA)) flags |= O_APPEND;
  return flags | O_CLOEXEC;
}

std::nullopt_t fail(DWORD error) {
  SetLastError(error);
  return std::nullopt;
}

// A folder is opened for reading only, whatever the rights asked.
int open_existing(const fs::path& host, int flags) {
  const int fd = ::open(host.c_str(), flags);
  // Opening a folder with write access fails with EISDIR; it is then opened read-only as a
  // directory.
  if (fd < 0 && errno == EISDIR) return ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

// Opens or creates the file as the disposition says; `created` tells which happened.
std::optional<UniqueFd> open_by_disposition(const fs::path& host, DWORD disposition, int flags, bool& created) {
  created = false;
  const bool may_create = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  const bool may_open = disposition != CREATE_NEW;
  // Example: with OPEN_ALWAYS, a failed open (ENOENT) leads to an exclusive create. If another
  // process makes the file in between, EEXIST sends the loop back to open it. With CREATE_NEW no
  // open is tried, and EEXIST gives ERROR_FILE_EXISTS.
  for (;;) {
    if (may_open) {
      const int fd = open_existing(host, flags);
      if (fd >= 0) return UniqueFd(fd);
      // OPEN_EXISTING and TRUNCATE_EXISTING stop here on a missing file.
      if (errno != ENOENT || !may_create) return fail(error_from_errno(errno, host));
    }
    const int fd = ::open(host.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      created = true;
      return UniqueFd(fd);
    }
    if (errno != EEXIST) return fail(error_from_errno(errno, host));
    if (!may_open) return fail(ERROR_FILE_EXISTS);
    // Made by another process between the two calls: open it.
  }
}

// Why an existing file cannot be opened this way, if it cannot.
DWORD refusal(const OpenRequest& r, DWORD access, bool directory, DWORD attributes) {
  const bool replaces = r.disposition == CREATE_ALWAYS || r.disposition == TRUNCATE_EXISTING;
  if (directory) {
    // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS and never under a disposition that would
    // replace it.
    if (!(r.flags_and_attributes & FILE_FLAG_BACKUP_SEMANTICS) || replaces) return ERROR_ACCESS_DENIED;
    return is_read_only(attributes) && deletes(access) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
  }
  if (is_read_only(attributes) && (writes_data(access) || deletes(access) || replaces)) return ERROR_ACCESS_DENIED;
  const DWORD guarded = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  // Example: an existing file that is hidden and system, replaced with only FILE_ATTRIBUTE_HIDDEN
  // asked, gives guarded HIDDEN|SYSTEM against HIDDEN, so the open is denied.
  if (r.disposition == CREATE_ALWAYS && r.refuse_hidden_replace && (r.flags_and_attributes & guarded) != guarded)
    return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// A new or replaced file gets the attributes asked for, and "archive".
DWORD new_attributes(DWORD flags_and_attributes) {
  // Only bits inside kStoredAttributes are kept from the request; archive is always added.
  return (flags_and_attributes & kStoredAttributes) | FILE_ATTRIBUTE_ARCHIVE;
}

}  // namespace

std::optional<OpenResult> open_file(const fs::path& host, const OpenRequest& request) {
  const DWORD access = map_generic_access(request.access);
  if (!valid_request(request, access)) return fail(ERROR_INVALID_PARAMETER);
  bool created = false;
  auto fd = open_by_disposition(host, request.disposition, linux_open_flags(access), created);
  if (!fd) return std::nullopt;
  struct stat st {};
  if (fstat(fd->get(), &st) != 0) return fail(error_from_errno(errno, host));
  const bool directory = S_ISDIR(st.st_mode);
  // A file this call has just made is never refused.
  if (!created) {
    const DWORD refused = refusal(request, access, directory, attributes_of(fd->get(), st));
    if (refused != ERROR_SUCCESS) return fail(refused);
  }
  // If registration fails, UniqueFd closes the descriptor on return.
  auto share = register_open(st, access, request.share);
  if (!share) return std::nullopt;
  if (!created && (request.disposition == CREATE_ALWAYS || request.disposition == TRUNCATE_EXISTING) &&
      ftruncate(fd->get(), 0) != 0)
    return fail(error_from_errno(errno, host));
  // On a disk without extended attributes the file keeps the default, "archive".
  if (created || request.disposition == CREATE_ALWAYS)
    store_attributes(fd->get(), new_attributes(request.flags_and_attributes));
  // The destructor of FileObject removes this path only if it still names the same file.
  fs::path delete_on_close = (request.flags_and_attributes & FILE_FLAG_DELETE_ON_CLOSE) ? host : fs::path();
  auto file =
      std::make_shared<FileObject>(std::move(*fd), std::move(*share), access, directory, std::move(delete_on_close));
  // The second field is true when the file existed before this call.
  return OpenResult{std::move(file), !created};
}

}  // namespace vwin::files
