// FindFirstFile, FindNextFile, FindClose. A search lists the folder's matching names when it starts,
// sorted without regard to case as the platform's file system keeps them, with "." and ".." first in
// any folder but the drive's root; each entry is looked at when it is delivered, so an entry removed
// meanwhile is skipped.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "files/file_info.h"
#include "files/wildcard.h"
#include "machine/machine.h"
#include "winerror.h"

using namespace vwin;

namespace {

namespace fs = std::filesystem;

// A name paired with the information read at the moment it is delivered.
struct FoundEntry {
  std::u16string name;
  files::FileInfo info;
};

// Holds the folder, the name list fixed when the search starts, and a cursor into it. The mutex
// serializes next() when threads share one search handle.
class FindSearch : public KernelObject {
 public:
  FindSearch(fs::path folder, std::vector<std::u16string> names)
      : folder_(std::move(folder)), names_(std::move(names)) {}

  std::optional<FoundEntry> next() {
    std::lock_guard guard(lock_);
    while (next_ < names_.size()) {
      const std::u16string& name = names_[next_++];
      // "." stands for the folder itself and ".." for its parent; every other name is joined to
      // the folder in UTF-8.
      const fs::path host = name == u"." ? folder_ : name == u".." ? folder_.parent_path() : folder_ / to_utf8(name);
      // A name whose information cannot be read, for example because it was removed after listing,
      // is skipped and the next one tried.
      if (auto info = files::file_info(host)) return FoundEntry{name, *info};
    }
    return std::nullopt;
  }

 private:
  std::mutex lock_;
  fs::path folder_;
  std::vector<std::u16string> names_;
  std::size_t next_ = 0;
};

HANDLE fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

struct SplitPattern {
  std::u16string folder;  // as written; "." for the current directory
  std::u16string pattern;
};

// Examples: "C:\\dir\\*.txt" gives "C:\\dir\\" with the slash kept and "*.txt"; "C:*.txt" gives
// "C:" and "*.txt"; "*.txt" gives "." and "*.txt". A trailing slash leaves the pattern empty.
SplitPattern split_pattern(std::u16string_view text) {
  const auto slash = text.find_last_of(u"\\/");
  if (slash != std::u16string_view::npos)
    return {std::u16string(text.substr(0, slash + 1)), std::u16string(text.substr(slash + 1))};
  if (text.size() >= 2 && text[1] == u':') return {std::u16string(text.substr(0, 2)), std::u16string(text.substr(2))};
  return {u".", std::u16string(text)};
}

std::vector<std::u16string> matching_names(const fs::path& folder, std::u16string_view pattern, bool root) {
  std::vector<std::u16string> names;
  std::error_code ec;
  // directory_iterator lists neither "." nor ".."; an error ends the listing and keeps what was
  // gathered.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::u16string name = to_utf16(it->path().filename().string());
    if (files::matches_pattern(pattern, name)) names.push_back(std::move(name));
  }
  // Case-insensitive order, with ties broken by code unit, so "A" (0x41) always comes before "a"
  // (0x61) and the order never depends on the listing.
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    const int order = icompare(a, b);
    return order != 0 ? order < 0 : a < b;
  });
  if (!root) {
    // Each dot name that matches is inserted at the front, ".." first and then ".", which leaves
    // "." leading the list.
    for (const std::u16string dots : {u"..", u"."})
      if (files::matches_pattern(pattern, dots)) names.insert(names.begin(), dots);
  }
  return names;
}

// Starts a search; fails with ERROR_PATH_NOT_FOUND when the folder is missing.
std::shared_ptr<FindSearch> start_search(std::u16string_view text) {
  const SplitPattern split = split_pattern(text);
  // A pattern that ends in a slash names no file, so the search fails with ERROR_FILE_NOT_FOUND.
  if (split.pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  const auto folder_path = full_path(split.folder);
  if (!folder_path) return nullptr;
  const auto folder = host_path(*folder_path);
  if (!folder) return nullptr;
  std::error_code ec;
  // Both a missing path and one that is not a folder count as a missing path here.
  if (!fs::is_directory(*folder, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  // A full path of at most three characters, such as "C:\\", is treated as the drive's root, which
  // gets no dot entries.
  const bool root = folder_path->size() <= 3;
  return std::make_shared<FindSearch>(*folder, matching_names(*folder, split.pattern, root));
}

template <typename Data>
void fill_common(Data& data, const files::FileInfo& info) {
  data.dwFileAttributes = info.attributes;
  data.ftCreationTime = info.creation;
  data.ftLastAccessTime = info.last_access;
  data.ftLastWriteTime = info.last_write;
  // The 64-bit size is split across the two 32-bit fields.
  data.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFF);
  data.dwReserved0 = 0;
  data.dwReserved1 = 0;
  data.cAlternateFileName[0] = 0;  // the machine's disk keeps no short names
}

void fill(WIN32_FIND_DATAW& data, const FoundEntry& entry) {
  fill_common(data, entry.info);
  copy_truncated(entry.name, data.cFileName, MAX_PATH);
}

void fill(WIN32_FIND_DATAA& data, const FoundEntry& entry) {
  fill_common(data, entry.info);
  // The name is cut to MAX_PATH - 1 bytes after conversion, so the terminating nul always fits.
  const std::string name = wide_to_ansi(entry.name).substr(0, MAX_PATH - 1);
  std::copy(name.begin(), name.end(), data.cFileName);
  data.cFileName[name.size()] = 0;
}

template <typename Data>
HANDLE find_first(LPCWSTR pattern, Data* data) {
  // A missing pattern gives ERROR_PATH_NOT_FOUND and a missing output buffer gives
  // ERROR_INVALID_PARAMETER, both before the folder is read.
  if (!pattern) return fail(ERROR_PATH_NOT_FOUND);
  if (!data) return fail(ERROR_INVALID_PARAMETER);
  auto search = start_search(wview(pattern));
  if (!search) return INVALID_HANDLE_VALUE;
  const auto first = search->next();
  // With no match the search object is dropped, so no handle is created for an empty result.
  if (!first) return fail(ERROR_FILE_NOT_FOUND);
  fill(*data, *first);
  // The handle is inserted only after the first entry has been filled in.
  return handles::insert(std::move(search));
}

template <typename Data>
BOOL find_next(HANDLE handle, Data* data) {
  auto search = handles::get<FindSearch>(handle);
  if (!search) return FALSE;
  const auto entry = search->next();
  if (!entry) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  fill(*data, *entry);
  return TRUE;
}

}  // namespace

extern "C" HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  return find_first(lpFileName, lpFindFileData);
}

extern "C" HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  const WideArg pattern(lpFileName);
  return find_first(pattern.get(), lpFindFileData);
}

extern "C" BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  return find_next(hFindFile, lpFindFileData);
}

extern "C" BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  return find_next(hFindFile, lpFindFileData);
}

extern "C" BOOL WINAPI FindClose(HANDLE hFindFile) {
  // The type check keeps FindClose from closing a file or other kernel handle.
  if (!handles::get<FindSearch>(hFindFile)) return FALSE;
  return handles::close(hFindFile) ? TRUE : FALSE;
}
