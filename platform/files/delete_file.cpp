// DeleteFile. A file open without FILE_SHARE_DELETE (or held by a service) stays; a file open with it
// loses its name at once, while the open handles keep working on its data.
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

extern "C" BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
  auto host = files::resolve_path_to_change(lpFileName);
  if (!host) return FALSE;
  struct stat st {};
  if (::stat(host->c_str(), &st) != 0) {
    SetLastError(error_from_errno(errno, *host));
    return FALSE;
  }
  if (S_ISDIR(st.st_mode) || files::is_read_only(files::attributes_of(*host, st))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto claim = files::register_open(st, DELETE, files::kShareAll);
  if (!claim) return FALSE;
  if (::unlink(host->c_str()) != 0) {
    SetLastError(error_from_errno(errno, *host));
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
  const WideArg name(lpFileName);
  return DeleteFileW(name.get());
}
