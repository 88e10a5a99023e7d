// Reading and writing through a file handle: ReadFile, WriteFile, the file pointer, the size, the end
// of file and flushing. Handles are synchronous; an OVERLAPPED structure gives the offset to use.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "files/file_object.h"
#include "winerror.h"

using namespace vwin;
using vwin::files::FileObject;

namespace {

// Maps errno values to platform errors. EBADF, which a descriptor opened without the needed mode
// returns, counts as access denied like EACCES. Any errno not listed becomes ERROR_GEN_FAILURE.
DWORD io_error(int err) {
  switch (err) {
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EISDIR:
      return ERROR_INVALID_FUNCTION;
    case EBADF:
    case EACCES:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_GEN_FAILURE;
  }
}

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The file of the handle, when it has one of the rights in `needed`; the last error is set otherwise.
std::shared_ptr<FileObject> file_for(HANDLE handle, DWORD needed) {
  // A handle that is not a file object yields null, with whatever handles::get reported.
  auto file = handles::get<FileObject>(handle);
  if (!file) return nullptr;
  if (file->is_directory()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return nullptr;
  }
  // A zero mask skips the rights check, as move_pointer uses it. Otherwise any one of the listed
  // rights is enough, so WriteFile accepts a handle holding only FILE_APPEND_DATA.
  if (needed && !(file->access() & needed)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return file;
}

// Without an OVERLAPPED the descriptor's current offset is used. With one, the shared offset
// itself is moved, so a later plain call continues after this transfer.
bool seek_to_overlapped(const FileObject& file, const OVERLAPPED* overlapped) {
  if (!overlapped) return true;
  // Example: OffsetHigh 1 and Offset 0x10 give 0x100000010, that is 4294967312.
  const off_t offset =
      static_cast<off_t>((static_cast<std::uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
  return lseek(file.fd(), offset, SEEK_SET) >= 0;
}

// Moves the file pointer; a position before the start fails with ERROR_NEGATIVE_SEEK, one above
// `limit` with ERROR_INVALID_PARAMETER, and neither moves the pointer.
std::optional<off_t> move_pointer(HANDLE handle, LONGLONG distance, DWORD method, LONGLONG limit) {
  auto file = file_for(handle, 0);
  if (!file) return std::nullopt;
  struct stat st {};
  LONGLONG base;
  switch (method) {
    case FILE_BEGIN:
      base = 0;
      break;
    case FILE_CURRENT:
      // lseek returns -1 on failure, and a failed fstat is turned into -1. Both are caught by the
      // negative check below, with errno still set.
      base = lseek(file->fd(), 0, SEEK_CUR);
      break;
    case FILE_END:
      base = fstat(file->fd(), &st) == 0 ? st.st_size : -1;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return std::nullopt;
  }
  if (base < 0) {
    SetLastError(io_error(errno));
    return std::nullopt;
  }
  LONGLONG target;
  // The limit is tested before the sign. Example: with the 32-bit limit, base 0xFFFFFFF0 plus 0x20
  // fails with ERROR_INVALID_PARAMETER, and base 10 plus -20 gives -10, which fails with
  // ERROR_NEGATIVE_SEEK.
  if (__builtin_add_overflow(base, distance, &target) || target > limit) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return std::nullopt;
  }
  if (lseek(file->fd(), static_cast<off_t>(target), SEEK_SET) < 0) {
    SetLastError(io_error(errno));
    return std::nullopt;
  }
  return static_cast<off_t>(target);
}

// Unlike file_for, this accepts directory handles and needs no rights; a directory reports size 0.
std::optional<off_t> size_of(HANDLE handle) {
  auto file = handles::get<FileObject>(handle);
  if (!file) return std::nullopt;
  struct stat st {};
  if (fstat(file->fd(), &st) != 0) {
    SetLastError(io_error(errno));
    return std::nullopt;
  }
  return S_ISDIR(st.st_mode) ? 0 : st.st_size;
}

// Splits a 64-bit result into the returned low part and the caller's high part. A low part that looks
// like the failure value comes with NO_ERROR, as the callers are told to check.
DWORD split_result(std::uint64_t value, DWORD* high) {
  if (high) *high = static_cast<DWORD>(value >> 32);
  const auto low = static_cast<DWORD>(value & 0xFFFFFFFF);
  // A low part of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER and INVALID_FILE_SIZE. Example: a
  // size of 0x1FFFFFFFF gives high 1, low 0xFFFFFFFF and last error NO_ERROR, so the caller can
  // tell it from a failure.
  if (low == 0xFFFFFFFF) SetLastError(NO_ERROR);
  return low;
}

}  // namespace

extern "C" BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                                LPOVERLAPPED lpOverlapped) {
  // The count is zeroed first, so every failure path reports 0 bytes.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  auto file = file_for(hFile, FILE_READ_DATA);
  if (!file) return FALSE;
  if (!seek_to_overlapped(*file, lpOverlapped)) return fail(ERROR_INVALID_PARAMETER);
  DWORD total = 0;
  auto* out = static_cast<char*>(lpBuffer);
  // Short reads are repeated until the request is filled. An interrupted read is retried. End of
  // file stops with TRUE and fewer bytes: asking for 100 with 40 left reports 40.
  while (total < nNumberOfBytesToRead) {
    const ssize_t n = ::read(file->fd(), out + total, nNumberOfBytesToRead - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(io_error(errno));
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
  return TRUE;
}

extern "C" BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                 LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  auto file = file_for(hFile, FILE_WRITE_DATA | FILE_APPEND_DATA);
  if (!file) return FALSE;
  if (!seek_to_overlapped(*file, lpOverlapped)) return fail(ERROR_INVALID_PARAMETER);
  DWORD total = 0;
  const auto* in = static_cast<const char*>(lpBuffer);
  while (total < nNumberOfBytesToWrite) {
    const ssize_t n = ::write(file->fd(), in + total, nNumberOfBytesToWrite - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // On a failed write the bytes already written are still reported.
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
      return fail(io_error(errno));
    }
    total += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
  return TRUE;
}

extern "C" DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                       DWORD dwMoveMethod) {
  // The low part is taken as unsigned and the high part supplies the upper 32 bits. High -1 with
  // low -2 gives 0xFFFFFFFFFFFFFFFE, which is -2. Without a high pointer, the low part is
  // sign-extended.
  const LONGLONG distance =
      lpDistanceToMoveHigh
          ? static_cast<LONGLONG>((static_cast<std::uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                  static_cast<DWORD>(lDistanceToMove))
          : lDistanceToMove;
  // Without a high part the new position must fit 32 bits.
  const LONGLONG limit = lpDistanceToMoveHigh ? std::numeric_limits<LONGLONG>::max() : 0xFFFFFFFF;
  const auto position = move_pointer(hFile, distance, dwMoveMethod, limit);
  if (!position) return INVALID_SET_FILE_POINTER;
  DWORD high = 0;
  const DWORD low = split_result(static_cast<std::uint64_t>(*position), &high);
  // The high part of the new position goes back through the same pointer that supplied the high
  // distance.
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(high);
  return low;
}

extern "C" BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                                        DWORD dwMoveMethod) {
  const auto position =
      move_pointer(hFile, liDistanceToMove.QuadPart, dwMoveMethod, std::numeric_limits<LONGLONG>::max());
  if (!position) return FALSE;
  // The new position is optional output; the move happens either way.
  if (lpNewFilePointer) lpNewFilePointer->QuadPart = *position;
  return TRUE;
}

extern "C" DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  const auto size = size_of(hFile);
  if (!size) return INVALID_FILE_SIZE;
  return split_result(static_cast<std::uint64_t>(*size), lpFileSizeHigh);
}

extern "C" BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  const auto size = size_of(hFile);
  if (!size) return FALSE;
  // size_of runs first, so a bad handle's error takes precedence over a missing output pointer.
  if (!lpFileSize) return fail(ERROR_INVALID_PARAMETER);
  lpFileSize->QuadPart = *size;
  return TRUE;
}

extern "C" BOOL WINAPI SetEndOfFile(HANDLE hFile) {
  auto file = file_for(hFile, FILE_WRITE_DATA);
  if (!file) return FALSE;
  // The file is cut or extended to the current pointer; ftruncate fills an extension with zeros.
  // FILE_WRITE_DATA is required, so an append-only handle is refused.
  const off_t position = lseek(file->fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->fd(), position) != 0) return fail(io_error(errno));
  return TRUE;
}

extern "C" BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  auto file = file_for(hFile, FILE_WRITE_DATA | FILE_APPEND_DATA);
  if (!file) return FALSE;
  // fsync pushes both the data and the metadata to the disk before returning.
  if (fsync(file->fd()) != 0) return fail(io_error(errno));
  return TRUE;
}
