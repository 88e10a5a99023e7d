// Windows paths on the Linux disk: full paths by the platform's rules, case-insensitive lookup of
// existing components, WOW64 file-system redirection.
#include <cerrno>
#include <mutex>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "machine/process_state.h"
#include "winerror.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;

std::mutex g_directory_lock;
std::u16string g_current_directory = u"C:\\";

bool is_drive_letter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool is_separator(char16_t c) {
  return c == u'\\' || c == u'/';
}

// The platform drops trailing dots and spaces from each name ("file." is "file").
std::u16string_view strip_trailing_dots(std::u16string_view name) {
  // A name made only of dots and spaces, such as "...", becomes empty and is then dropped by
  // apply_components.
  if (name == u"." || name == u"..") return name;
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.remove_suffix(1);
  return name;
}

// Splits `rest` on separators and applies "." and ".." to `parts`; ".." stops at the root.
void apply_components(std::u16string_view rest, std::vector<std::u16string>& parts) {
  std::size_t start = 0;
  // Using <= visits the empty piece after a trailing separator. Empty pieces from doubled
  // separators are skipped. Example: parts [Windows] with rest "..\..\Temp" becomes [], then still
  // [], then [Temp].
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    const std::u16string_view name = strip_trailing_dots(rest.substr(start, end - start));
    if (name == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!name.empty() && name != u".") {
      parts.emplace_back(name);
    }
    start = end + 1;
  }
}

std::u16string join_components(char16_t drive, const std::vector<std::u16string>& parts) {
  // With no parts, the result is the root, "C:\".
  std::u16string out{drive, u':', u'\\'};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += u'\\';
    out += parts[i];
  }
  return out;
}

std::vector<std::u16string> split(std::u16string_view path) {
  std::vector<std::u16string> parts;
  apply_components(path, parts);
  return parts;
}

// System32 is seen as SysWOW64 by a WOW64 process, except the folders the platform exempts.
void redirect_system32(std::vector<std::u16string>& parts) {
  const Machine& m = machine();
  // Skips the "C:\" of windows_dir and compares its first folder, so the check follows the
  // machine's Windows folder.
  const auto windows = split(std::u16string_view(m.windows_dir()).substr(3));
  if (parts.size() < 2 || !iequals(parts[0], windows[0]) || !iequals(parts[1], u"System32")) return;
  if (parts.size() >= 3) {
    const std::u16string& sub = parts[2];
    // The exempt folders stay in System32. DriverStore is exempt only when major exceeds 6 or
    // minor is at least 1, so 6.0 redirects it and 6.1 does not.
    if (iequals(sub, u"spool") || iequals(sub, u"catroot") || iequals(sub, u"catroot2") || iequals(sub, u"LogFiles") ||
        (iequals(sub, u"DriverStore") && (m.config().major > 6 || m.config().minor >= 1)))
      return;
    if (parts.size() >= 4 && iequals(sub, u"drivers") && iequals(parts[3], u"etc")) return;
  }
  // Whatever case the caller used, resolve_case then finds the folder's real name on disk.
  parts[1] = u"SysWOW64";
}

// Finds each existing component without regard to case; from the first missing one on, the names
// are kept as given.
fs::path resolve_case(const std::vector<std::u16string>& parts) {
  fs::path out = machine().drive_c();
  bool searching = true;
  for (const auto& part : parts) {
    const std::string name = to_utf8(part);
    if (searching) {
      std::error_code ec;
      // An exact-case hit avoids scanning the folder.
      if (fs::exists(out / name, ec)) {
        out /= name;
        continue;
      }
      bool found = false;
      // When several entries differ only in case, the first one the iterator yields is taken. An
      // iteration error, for example when `out` is a file, ends the scan as not found.
      for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (iequals(to_utf16(candidate), part)) {
          out /= candidate;
          found = true;
          break;
        }
      }
      if (found) continue;
      // Nothing below a missing component can exist, so the rest is appended as given. A file
      // created through this path then gets the case the caller asked for.
      searching = false;
    }
    out /= name;
  }
  return out;
}

std::optional<fs::path> map_path(std::u16string_view path, PathLimit limit, bool redirect) {
  if (!process_attached()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  auto full = full_path(path);
  if (!full) return std::nullopt;
  // The limit counts the whole full path, drive and any trailing backslash included, not the
  // caller's text.
  if (limit == PathLimit::max_path && full->size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  if (upcase((*full)[0]) != u'C') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  // Drops the "C:\" so that the parts start at the first folder below the drive.
  auto parts = split(std::u16string_view(*full).substr(3));
  if (redirect && is_wow64_process() && fs_redirection_enabled()) redirect_system32(parts);
  return resolve_case(parts);
}

}  // namespace

void reset_current_directory(std::u16string directory) {
  // full_path is called before taking the lock because it reads current_directory(), which takes
  // the same non-recursive mutex. A directory that cannot be resolved falls back to C:\.
  auto full = full_path(directory).value_or(u"C:\\");
  std::lock_guard guard(g_directory_lock);
  g_current_directory = std::move(full);
}

std::u16string current_directory() {
  std::lock_guard guard(g_directory_lock);
  return g_current_directory;
}

bool set_current_directory(std::u16string_view path) {
  auto full = full_path(path);
  if (!full) return false;
  // Going through host_path applies WOW64 redirection and the MAX_PATH limit. The Windows path,
  // not the redirected one, is what gets stored.
  auto host = host_path(*full);
  if (!host) return false;
  std::error_code ec;
  if (!fs::exists(*host, ec)) {
    // ENOENT yields ERROR_FILE_NOT_FOUND when the parent folder exists and ERROR_PATH_NOT_FOUND
    // when it does not.
    SetLastError(error_from_errno(ENOENT, *host));
    return false;
  }
  if (!fs::is_directory(*host, ec)) {
    SetLastError(ERROR_DIRECTORY);
    return false;
  }
  // "C:\Temp\" is stored as "C:\Temp"; the root "C:\" keeps its separator.
  if (full->size() > 3 && full->back() == u'\\') full->pop_back();  // kept without a final separator
  std::lock_guard guard(g_directory_lock);
  g_current_directory = *full;
  return true;
}

std::optional<std::u16string> full_path(std::u16string_view path) {
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  bool verbatim = false;
  // "\\?\" skips the network-path refusal, but a drive letter must follow it. Its "." and ".." are
  // still applied here.
  if (path.size() >= 4 && path.substr(0, 4) == u"\\\\?\\") {
    path.remove_prefix(4);
    verbatim = true;
  } else if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    SetLastError(ERROR_BAD_NETPATH);  // no network shares on the machine
    return std::nullopt;
  }
  // Copied once, so a concurrent change of directory cannot alter it in the middle of this call.
  const std::u16string current = current_directory();
  char16_t drive = current[0];
  std::vector<std::u16string> parts;
  std::u16string_view rest = path;
  if (rest.size() >= 2 && is_drive_letter(rest[0]) && rest[1] == u':') {
    drive = upcase(rest[0]);
    rest.remove_prefix(2);
    if (rest.empty() || !is_separator(rest[0])) {
      // "X:name" is relative to the drive's current directory; only the process's drive has one.
      if (drive == upcase(current[0])) parts = split(std::u16string_view(current).substr(3));
    }
  } else if (verbatim) {
    SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  } else if (!rest.empty() && is_separator(rest[0])) {
    // rooted on the current drive
  } else {
    parts = split(std::u16string_view(current).substr(3));
  }
  apply_components(rest, parts);
  std::u16string out = join_components(upcase(drive), parts);
  // Keeps a trailing separator the caller gave: "C:\Temp\" stays "C:\Temp\". The root already ends
  // in one.
  if (!parts.empty() && is_separator(path.back())) out += u'\\';
  return out;
}

std::optional<fs::path> host_path(std::u16string_view path, PathLimit limit) {
  return map_path(path, limit, true);
}

std::optional<fs::path> host_path_unredirected(std::u16string_view path, PathLimit limit) {
  return map_path(path, limit, false);
}

std::optional<std::u16string> windows_path_of(const fs::path& host) {
  if (!process_attached()) return std::nullopt;
  // The mapping is purely lexical; symbolic links are not followed. When host is drive_c itself,
  // `relative` is "." and the result is "C:\".
  const fs::path relative = fs::absolute(host).lexically_normal().lexically_relative(machine().drive_c());
  if (relative.empty()) return std::nullopt;
  std::u16string out = u"C:\\";
  bool first = true;
  for (const auto& part : relative) {
    // A leading ".." means the file lies outside drive_c.
    if (part == "..") return std::nullopt;
    // lexically_normal leaves an empty last element for a path ending in '/'; it is skipped.
    if (part == "." || part.empty()) continue;
    if (!first) out += u'\\';
    out += to_utf16(part.string());
    first = false;
  }
  return out;
}

DWORD error_from_errno(int err, const fs::path& host) {
  switch (err) {
    case ENOENT: {
      std::error_code ec;
      // Example: for C:\Temp\x.txt, a missing x.txt in an existing Temp gives
      // ERROR_FILE_NOT_FOUND; a missing Temp gives ERROR_PATH_NOT_FOUND.
      return fs::is_directory(host.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // EISDIR counts as access denied, as when a folder is opened as a file.
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    default:
      // Any errno not listed becomes ERROR_GEN_FAILURE.
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace vwin
