/*
 * Reads filter strings into pairs of a description and its patterns. It tests a file name against
 * a pair's semicolon-separated patterns, trimming spaces and skipping empty ones.
 */
#include "comdlg/file_filter.h"

#include "base/base.h"
#include "files/files.h"

namespace vwin::comdlg {

std::vector<FileType> parse_filter_list(const WCHAR* list) {
  std::vector<FileType> types;
  if (!list) return types;
  for (const WCHAR* at = list; *at;) {
    const std::u16string_view description = wview(at);
    at += description.size() + 1;
    // A zero right after a description ends the list and drops that description.
    if (!*at) break;
    const std::u16string_view patterns = wview(at);
    at += patterns.size() + 1;
    types.push_back(FileType{std::u16string(description), std::u16string(patterns)});
  }
  return types;
}

std::optional<FileType> parse_custom_filter(const WCHAR* buffer) {
  if (!buffer) return std::nullopt;
  const std::u16string_view description = wview(buffer);
  const std::u16string_view patterns = wview(buffer + description.size() + 1);
  // An empty pattern string means the buffer holds no usable pair.
  if (patterns.empty()) return std::nullopt;
  return FileType{std::u16string(description), std::u16string(patterns)};
}

bool is_of_type(const FileType& type, std::u16string_view file_name) {
  std::u16string_view rest = type.patterns;
  while (!rest.empty()) {
    const auto separator = rest.find(u';');
    std::u16string_view pattern = rest.substr(0, separator);
    while (!pattern.empty() && pattern.front() == u' ') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == u' ') pattern.remove_suffix(1);
    if (!pattern.empty() && files::matches_pattern(pattern, file_name)) return true;
    rest = separator == std::u16string_view::npos ? std::u16string_view{} : rest.substr(separator + 1);
  }
  return false;
}

}  // namespace vwin::comdlg
