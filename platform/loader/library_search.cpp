/*
 * Maps the name a program gives into a file on disk. Bare names are joined to each search folder
 * in turn, and the first regular file wins. Full paths are checked once. Paths stay in Windows
 * form until host_path turns them into host paths, and both failure paths set ERROR_MOD_NOT_FOUND.
 */
#include "loader/library_search.h"

#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::loader {
namespace {

bool is_separator(char16_t c) {
  return c == u'\\' || c == u'/';
}

std::u16string folder_of(std::u16string_view path) {
  const auto slash = path.find_last_of(u"\\/");
  // "C:\\dir\\app.exe" gives "C:\\dir". A path without a separator gives an empty string, which
  // search_folders then skips.
  return std::u16string(slash == std::u16string_view::npos ? std::u16string_view{} : path.substr(0, slash));
}

std::u16string join(std::u16string_view folder, std::u16string_view name) {
  std::u16string path(folder);
  // A backslash is added only when the folder lacks a trailing separator: "C:\\dir" and "a.dll"
  // give "C:\\dir\\a.dll". An empty folder leaves the name unchanged.
  if (!path.empty() && !is_separator(path.back())) path += u'\\';
  return path + std::u16string(name);
}

std::optional<std::filesystem::path> regular_file(std::u16string_view windows_path) {
  const auto host = host_path(windows_path);
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable path from throwing. Both an
  // unconvertible path and a non-regular file give nullopt.
  if (!host || !std::filesystem::is_regular_file(*host, ec)) return std::nullopt;
  return host;
}

}  // namespace

bool is_bare_name(std::u16string_view name) {
  for (char16_t c : name)
    if (is_separator(c) || c == u':') return false;
  return true;
}

std::u16string_view file_name_part(std::u16string_view path) {
  // The colon is included so that "C:a.dll" yields "a.dll".
  const auto slash = path.find_last_of(u"\\/:");
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string with_default_extension(std::u16string_view name) {
  if (!name.empty() && name.back() == u'.') return std::u16string(name.substr(0, name.size() - 1));
  // Only the last component is checked for a dot: "dir.x\\foo" becomes "dir.x\\foo.dll", "foo.ocx"
  // stays as it is, and "foo." becomes "foo".
  if (file_name_part(name).find(u'.') != std::u16string_view::npos) return std::u16string(name);
  return std::u16string(name) + u".dll";
}

std::vector<std::u16string> search_folders() {
  const Machine& m = machine();
  std::vector<std::u16string> folders;
  const std::u16string program_folder = folder_of(process_image_path());
  if (!program_folder.empty()) folders.push_back(program_folder);
  // A WOW64 process's system folder is SysWOW64, whatever its file-system redirection.
  folders.push_back(is_wow64_process() ? m.wow64_dir() : m.system_dir());
  folders.push_back(m.windows_dir());
  // The current folder is searched last, after every fixed folder.
  folders.push_back(current_directory());
  return folders;
}

std::optional<LibraryFile> search_library(std::u16string_view file_name) {
  for (const auto& folder : search_folders()) {
    std::u16string candidate = join(folder, file_name);
    if (auto host = regular_file(candidate)) return LibraryFile{std::move(candidate), std::move(*host)};
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return std::nullopt;
}

std::optional<LibraryFile> locate_library(std::u16string_view full_path) {
  auto host = regular_file(full_path);
  if (!host) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return std::nullopt;
  }
  return LibraryFile{std::u16string(full_path), std::move(*host)};
}

}  // namespace vwin::loader
