// WritePrivateProfileString: read, edit and rewrite the file under an exclusive lock, so that two
// writers never lose each other's change; the cache gets the document just written.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "base/base.h"
#include "machine/machine.h"
#include "profile/api_guard.h"
#include "profile/ini_cache.h"
#include "profile/ini_edit.h"
#include "profile/profile_path.h"
#include "profileapi.h"

using namespace vwin::profile;

namespace {

std::optional<std::string> edited_bytes(const IniDocument& document, const WCHAR* section, const WCHAR* key,
                                        const WCHAR* value) {
  if (!key) return delete_section(document, vwin::wview(section));
  if (!value) return delete_key(document, vwin::wview(section), vwin::wview(key));
  return set_value(document, vwin::wview(section), vwin::wview(key), vwin::wview(value));
}

BOOL fail_with_errno(int err, const std::filesystem::path& host) {
  SetLastError(vwin::error_from_errno(err, host));
  return FALSE;
}

// Opens the file and takes its exclusive lock. A writer before us may have replaced the file while we
// waited for the lock of the old one; then the file now at the path is opened and locked instead.
vwin::UniqueFd open_locked(const std::filesystem::path& host, bool create, int& err) {
  for (;;) {
    vwin::UniqueFd fd(::open(host.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666));
    if (!fd.valid()) {
      err = errno;
      return fd;
    }
    if ((err = vwin::lock_descriptor(fd.get(), vwin::LockMode::exclusive)) != 0) return vwin::UniqueFd();
    struct stat locked {};
    struct stat current {};
    if (::fstat(fd.get(), &locked) != 0) {
      err = errno;
      return vwin::UniqueFd();
    }
    if (::stat(host.c_str(), &current) == 0 && current.st_dev == locked.st_dev && current.st_ino == locked.st_ino)
      return fd;
  }
}

// Edits the file under an exclusive lock; a deletion in a file that does not exist changes nothing.
// The new contents replace the file whole (a temporary file renamed over it), so that a writer killed
// at any moment leaves the old file or the new one, never a cut one.
BOOL edit_file(const std::filesystem::path& host, const WCHAR* section, const WCHAR* key, const WCHAR* value) {
  const bool deleting = !key || !value;
  int err = 0;
  const vwin::UniqueFd fd = open_locked(host, !deleting, err);
  if (!fd.valid()) return deleting && err == ENOENT ? TRUE : fail_with_errno(err, host);
  std::string bytes;
  if (const int read_err = read_descriptor(fd.get(), bytes)) return fail_with_errno(read_err, host);
  const IniDocument current(std::move(bytes), vwin::active_code_page());
  auto edited = edited_bytes(current, section, key, value);
  if (!edited) return TRUE;
  const std::int64_t written_at = realtime_now_ns();
  vwin::UniqueFd written;
  if (const int write_err = vwin::write_file_atomically(host, *edited, vwin::Durability::replace, &written))
    return fail_with_errno(write_err, host);
  // The file's attributes and permissions go with its contents. A writer killed just here leaves the new
  // contents whole, with the attributes of a new file.
  copy_file_metadata(fd.get(), written.get());
  struct stat info {};
  if (::fstat(written.get(), &info) == 0)
    remember_document(host, std::make_shared<const IniDocument>(std::move(*edited), vwin::active_code_page()),
                      stamp_of(info), written_at);
  return TRUE;
}

BOOL write_profile(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* file_name) {
  const auto host = locate_profile_file(file_name);
  if (!section) {
    // All three null asks to flush the cached file; either way there is no section to write.
    if (host && !key && !value) forget_document(*host);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return host ? edit_file(*host, section, key, value) : FALSE;
}

}  // namespace

extern "C" {

BOOL WINAPI WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
  return guarded<BOOL>(FALSE, [&] { return write_profile(lpAppName, lpKeyName, lpString, lpFileName); });
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  return guarded<BOOL>(FALSE, [&] {
    const vwin::WideArg section(lpAppName), key(lpKeyName), value(lpString), file(lpFileName);
    return write_profile(section.get(), key.get(), value.get(), file.get());
  });
}

}  // extern "C"
