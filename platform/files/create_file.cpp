// CreateFile: opens or creates a file and gives the caller a handle to it.
#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "files/access_rights.h"
#include "files/api_support.h"
#include "files/open_file.h"
#include "winerror.h"

using namespace vwin;

namespace {

// Whether the open writes, deletes or creates: what the user's rights over the folder decide.
bool changes_file(const std::filesystem::path& host, DWORD access, DWORD disposition) {
  const DWORD mapped = files::map_generic_access(access);
  if (files::writes_data(mapped) || files::deletes(mapped) || (mapped & FILE_WRITE_ATTRIBUTES)) return true;
  if (disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) return true;
  std::error_code error;
  return disposition == OPEN_ALWAYS && !std::filesystem::exists(host, error);
}

}  // namespace

// The security attributes and the template file are not used: the machine has no security
// descriptors, and a new file takes the attributes given here.
extern "C" HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                     LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                                     HANDLE) {
  auto host = files::resolve_path(lpFileName);
  if (!host) return INVALID_HANDLE_VALUE;
  if (changes_file(*host, dwDesiredAccess, dwCreationDisposition) && !files::user_may_change(*host)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  auto opened = files::open_file(*host, {.access = dwDesiredAccess,
                                         .share = dwShareMode,
                                         .disposition = dwCreationDisposition,
                                         .flags_and_attributes = dwFlagsAndAttributes});
  if (!opened) return INVALID_HANDLE_VALUE;
  HANDLE handle = handles::insert(std::move(opened->file));
  const bool reports_existing = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
  SetLastError(reports_existing && opened->existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

extern "C" HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                     LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                                     DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  const WideArg name(lpFileName);
  return CreateFileW(name.get(), dwDesiredAccess, dwShareMode, lpSecurityAttributes, dwCreationDisposition,
                     dwFlagsAndAttributes, hTemplateFile);
}
