/*
 * Reads a whole machine file with CreateFileW and ReadFile in 64 KiB chunks; FileCloser closes the
 * handle on every return after a successful open.
 */
#include "host/driver/file_bytes.h"

#include <string>

#include "fileapi.h"
#include "handleapi.h"
#include "winnt.h"

namespace vwin::host {
namespace {

struct FileCloser {
  HANDLE handle;
  ~FileCloser() { CloseHandle(handle); }
};

}  // namespace

std::optional<std::vector<BYTE>> read_file_bytes(std::u16string_view windows_path) {
  const std::u16string path(windows_path);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const FileCloser closer{file};
  std::vector<BYTE> bytes;
  BYTE chunk[65536];
  DWORD read = 0;
  // The loop ends when ReadFile reports zero bytes read; a failed read discards what was gathered
  // and returns nullopt.
  do {
    if (!ReadFile(file, chunk, sizeof chunk, &read, nullptr)) return std::nullopt;
    bytes.insert(bytes.end(), chunk, chunk + read);
  } while (read > 0);
  return bytes;
}

}  // namespace vwin::host
