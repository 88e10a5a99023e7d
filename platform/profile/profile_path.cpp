/*
 * Resolves profile file names to Linux paths and opens them through the document cache.
 * open_profile keys its mappings by the full Windows path in upper case plus the WOW64 redirection
 * state. It tries a remembered Linux path first and otherwise resolves the path again with
 * host_path, remembering only paths that gave a document. The mapping cache is one process-wide
 * instance behind a mutex, emptied when the machine generation changes.
 */
#include "profile/profile_path.h"

#include <mutex>
#include <unordered_map>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::profile {
namespace {

constexpr std::size_t kMaxMappings = 256;

bool is_bare_name(std::u16string_view name) {
  // A backslash, slash or colon means a folder or a drive is given.
  return name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

bool redirection_active() {
  return is_wow64_process() && fs_redirection_enabled();
}

// Windows full path (upper case, with the redirection state) -> Linux path of an existing file.
class MappingCache {
 public:
  std::optional<std::filesystem::path> find(const std::u16string& key) {
    std::lock_guard guard(lock_);
    drop_if_other_machine();
    const auto it = mappings_.find(key);
    if (it == mappings_.end()) return std::nullopt;
    return it->second;
  }
  void put(const std::u16string& key, const std::filesystem::path& host) {
    std::lock_guard guard(lock_);
    drop_if_other_machine();
    // At the limit of 256 the whole map is emptied at once instead of dropping one entry.
    if (mappings_.size() >= kMaxMappings) mappings_.clear();
    mappings_[key] = host;
  }
  void erase(const std::u16string& key) {
    std::lock_guard guard(lock_);
    mappings_.erase(key);
  }

 private:
  void drop_if_other_machine() {
    // This runs before every find and put, so a mapping made while another machine was attached is
    // never returned.
    if (generation_ == machine_generation()) return;
    mappings_.clear();
    generation_ = machine_generation();
  }

  std::mutex lock_;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::u16string, std::filesystem::path> mappings_;
};

MappingCache& mappings() {
  static MappingCache instance;
  return instance;
}

std::optional<std::u16string> full_profile_path(const WCHAR* file_name) {
  if (!process_attached()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  const std::u16string_view name = file_name ? wview(file_name) : std::u16string_view(u"win.ini");
  if (is_bare_name(name)) return full_path(machine().windows_dir() + u"\\" + std::u16string(name));
  return full_path(name);
}

std::u16string mapping_key(const std::u16string& windows_path) {
  // The same path can lead to different files with redirection on and off, so each state gets its
  // own key.
  return upcase(windows_path) + (redirection_active() ? u"|wow64" : u"|native");
}

}  // namespace

std::optional<std::filesystem::path> locate_profile_file(const WCHAR* file_name) {
  const auto windows_path = full_profile_path(file_name);
  if (!windows_path) return std::nullopt;
  return host_path(*windows_path);
}

CachedDocument open_profile(const WCHAR* file_name) {
  const auto windows_path = full_profile_path(file_name);
  if (!windows_path) return {nullptr, GetLastError()};
  const std::u16string key = mapping_key(*windows_path);
  if (const auto remembered = mappings().find(key)) {
    CachedDocument cached = cached_document(*remembered);
    if (cached.document) return cached;
    // A remembered path that no longer yields a document is dropped, and the path is resolved
    // again below.
    mappings().erase(key);
  }
  const auto host = host_path(*windows_path);
  if (!host) return {nullptr, GetLastError()};
  CachedDocument cached = cached_document(*host);
  if (cached.document) mappings().put(key, *host);
  return cached;
}

}  // namespace vwin::profile
