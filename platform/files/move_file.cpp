// MoveFile and MoveFileEx: renaming files and folders. Moving takes the DELETE right on the source and
// on a replaced target, so either being open without FILE_SHARE_DELETE (or held by a service) stops it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "files/access_rights.h"
#include "files/api_support.h"
#include "files/attributes.h"
#include "files/share_table.h"
#include "machine/machine.h"
#include "winerror.h"

using namespace vwin;

namespace {

namespace fs = std::filesystem;

constexpr DWORD kSupportedFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The target's name as the caller wrote it, in the folder the target resolves to: the lookup found
// the existing entry without regard to case, but a rename to another case must take the new one.
fs::path target_as_written(const fs::path& resolved, std::u16string_view written) {
  const auto full = full_path(written);
  if (!full) return resolved;
  std::u16string_view name = *full;
  while (name.size() > 3 && name.back() == u'\\') name.remove_suffix(1);
  return resolved.parent_path() / to_utf8(name.substr(name.find_last_of(u'\\') + 1));
}

// Why an existing target cannot be replaced, if it cannot.
DWORD replace_refusal(const fs::path& to, const struct stat& target, const struct stat& source, DWORD flags) {
  if (!(flags & MOVEFILE_REPLACE_EXISTING)) return ERROR_ALREADY_EXISTS;
  if (S_ISDIR(target.st_mode) || S_ISDIR(source.st_mode)) return ERROR_ACCESS_DENIED;
  if (files::is_read_only(files::attributes_of(to, target))) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// The machine has one drive, so a move never needs to copy (MOVEFILE_COPY_ALLOWED has nothing to do).
BOOL rename_file(const fs::path& from, const fs::path& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return TRUE;
  return fail(error_from_errno(errno, to));
}

}  // namespace

// Moving at the next restart (MOVEFILE_DELAY_UNTIL_REBOOT) is not provided: ERROR_NOT_SUPPORTED.
extern "C" BOOL WINAPI MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  if (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT) return fail(ERROR_NOT_SUPPORTED);
  if (dwFlags & ~kSupportedFlags) return fail(ERROR_INVALID_PARAMETER);
  auto from = files::resolve_path_to_change(lpExistingFileName);
  if (!from) return FALSE;
  auto to = files::resolve_path_to_change(lpNewFileName);
  if (!to) return FALSE;
  struct stat source {
  }, target{};
  if (::stat(from->c_str(), &source) != 0) return fail(error_from_errno(errno, *from));
  auto source_claim = files::register_open(source, DELETE, files::kShareAll);
  if (!source_claim) return FALSE;
  if (::stat(to->c_str(), &target) != 0) return rename_file(*from, *to);
  if (same_file(source, target)) return rename_file(*from, target_as_written(*to, wview(lpNewFileName)));
  if (const DWORD refused = replace_refusal(*to, target, source, dwFlags); refused != ERROR_SUCCESS)
    return fail(refused);
  auto target_claim = files::register_open(target, DELETE, files::kShareAll);
  if (!target_claim) return FALSE;
  return rename_file(*from, *to);
}

extern "C" BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

extern "C" BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  const WideArg from(lpExistingFileName), to(lpNewFileName);
  return MoveFileExW(from.get(), to.get(), dwFlags);
}

extern "C" BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  const WideArg from(lpExistingFileName), to(lpNewFileName);
  return MoveFileW(from.get(), to.get());
}
