// Fixture of the files tests: a fresh machine with an empty folder C:\work, helpers that put and read
// files on the machine's disk directly (not through the functions under test), and a handle closer.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "handleapi.h"
#include "temp_machine.h"
#include "winerror.h"

namespace vwin::files::testing {

inline constexpr DWORD kSentinel = 0xDEADBEEF;
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes the handle at the end of the scope.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~ScopedHandle() { reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void reset() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

class FilesTest : public vwin::testing::MachineTest {
 protected:
  explicit FilesTest(const vwin::testing::MachineSpec& spec = {}) : MachineTest(spec) {
    std::filesystem::create_directories(disk(u"C:\\work"));
  }

  std::filesystem::path disk(std::u16string_view windows_path) const { return machine_.host(windows_path); }

  void put_file(std::u16string_view windows_path, std::string_view content = "data") const {
    const auto path = disk(windows_path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  void put_folder(std::u16string_view windows_path) const { std::filesystem::create_directories(disk(windows_path)); }

  // The file's content, or nullopt when it is missing.
  std::optional<std::string> content_of(std::u16string_view windows_path) const {
    std::ifstream in(disk(windows_path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  bool exists(std::u16string_view windows_path) const { return std::filesystem::exists(disk(windows_path)); }

  static HANDLE open(const WCHAR* path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING,
                     DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
  }
};

}  // namespace vwin::files::testing
