// GetFileAttributes, SetFileAttributes and GetFileAttributesEx.
#include <sys/stat.h>

#include <cerrno>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "files/api_support.h"
#include "files/attributes.h"
#include "files/file_info.h"
#include "machine/machine.h"
#include "winerror.h"

using namespace vwin;

extern "C" DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
  auto host = files::resolve_path(lpFileName);
  if (!host) return INVALID_FILE_ATTRIBUTES;
  struct stat st {};
  // A failed stat turns errno into the last error; the attributes come from the file the path
  // names.
  if (::stat(host->c_str(), &st) != 0) {
    SetLastError(error_from_errno(errno, *host));
    return INVALID_FILE_ATTRIBUTES;
  }
  return files::attributes_of(*host, st);
}

// FILE_ATTRIBUTE_NORMAL clears every attribute; the directory bit and unknown bits are ignored.
extern "C" BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  // Goes through the change check, so a standard user gets ERROR_ACCESS_DENIED for a protected
  // folder before the file is looked at.
  auto host = files::resolve_path_to_change(lpFileName);
  if (!host) return FALSE;
  struct stat st {};
  // The stat only confirms that the file exists, so a missing one fails with the error mapped from
  // errno.
  if (::stat(host->c_str(), &st) != 0) {
    SetLastError(error_from_errno(errno, *host));
    return FALSE;
  }
  // FILE_ATTRIBUTE_NORMAL lies outside kStoredAttributes, so passing it alone stores 0, which
  // reads back as NORMAL for a file.
  return files::store_attributes(*host, dwFileAttributes & files::kStoredAttributes) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                            LPVOID lpFileInformation) {
  // The level is checked before the path, so a bad level fails with ERROR_INVALID_PARAMETER even
  // for a missing file.
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto host = files::resolve_path(lpFileName);
  if (!host) return FALSE;
  const auto info = files::file_info(*host);
  if (!info) return FALSE;
  auto* out = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
  out->dwFileAttributes = info->attributes;
  out->ftCreationTime = info->creation;
  out->ftLastAccessTime = info->last_access;
  out->ftLastWriteTime = info->last_write;
  // The 64-bit size splits into halves: for example, 0x100000010 bytes gives High 1 and Low 0x10.
  out->nFileSizeHigh = static_cast<DWORD>(info->size >> 32);
  out->nFileSizeLow = static_cast<DWORD>(info->size & 0xFFFFFFFF);
  return TRUE;
}

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  // The A forms convert the name to wide text and forward to the W form, which does all the
  // checking.
  const WideArg name(lpFileName);
  return GetFileAttributesW(name.get());
}

extern "C" BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
  const WideArg name(lpFileName);
  return SetFileAttributesW(name.get(), dwFileAttributes);
}

extern "C" BOOL WINAPI GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                            LPVOID lpFileInformation) {
  const WideArg name(lpFileName);
  return GetFileAttributesExW(name.get(), fInfoLevelId, lpFileInformation);
}
