// CreateDirectory and RemoveDirectory.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

// Sets the last error and returns FALSE, so each failure path below is a single return statement.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The process keeps its current directory open, so that folder cannot be removed.
bool is_current_directory(const struct stat& st) {
  // Compares by device and inode rather than by path, so the check holds whatever name reached the
  // folder. If the current directory cannot be resolved or stat'd, the folder is treated as not
  // current.
  const auto current = host_path(current_directory(), PathLimit::none);
  struct stat cd {};
  return current && ::stat(current->c_str(), &cd) == 0 && cd.st_dev == st.st_dev && cd.st_ino == st.st_ino;
}

}  // namespace

extern "C" BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  auto host = files::resolve_path_to_change(lpPathName);
  if (!host) return FALSE;
  if (::mkdir(host->c_str(), 0777) == 0) return TRUE;
  // A missing parent folder (ENOENT) always gives ERROR_PATH_NOT_FOUND. Every other errno goes
  // through error_from_errno with the path.
  return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : error_from_errno(errno, *host));
}

extern "C" BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName) {
  auto host = files::resolve_path_to_change(lpPathName);
  if (!host) return FALSE;
  struct stat st {};
  if (::stat(host->c_str(), &st) != 0) return fail(error_from_errno(errno, *host));
  // The order fixes which error wins: a missing path fails at stat, and a plain file gives
  // ERROR_DIRECTORY before read-only or sharing is looked at.
  if (!S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY);
  if (files::is_read_only(files::attributes_of(*host, st))) return fail(ERROR_ACCESS_DENIED);
  if (is_current_directory(st)) return fail(ERROR_SHARING_VIOLATION);
  // The claim stays alive until return, so it covers the rmdir call. When it cannot be taken, the
  // function fails with whatever register_open left as the last error.
  auto claim = files::register_open(st, DELETE, files::kShareAll);
  if (!claim) return FALSE;
  // rmdir refuses a folder that still has entries; its errno is translated with the path.
  if (::rmdir(host->c_str()) != 0) return fail(error_from_errno(errno, *host));
  return TRUE;
}

extern "C" BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
  const WideArg path(lpPathName);
  return CreateDirectoryW(path.get(), lpSecurityAttributes);
}

extern "C" BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName) {
  const WideArg path(lpPathName);
  return RemoveDirectoryW(path.get());
}
