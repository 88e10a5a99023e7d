// The file types of a file dialog, read from the filter strings the program gives: pairs of a
// description and its patterns ("*.jpg;*.jpeg"), each zero-terminated, the list ended by an empty
// string. A file is of a type when its name matches one of the patterns, without regard to case.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace vwin::comdlg {

struct FileType {
  std::u16string description;
  std::u16string patterns;
};

// The pairs of a filter list; a description without its patterns ends the list.
std::vector<FileType> parse_filter_list(const WCHAR* list);
// The custom filter buffer: one pair, or nullopt when it holds none.
std::optional<FileType> parse_custom_filter(const WCHAR* buffer);
bool is_of_type(const FileType& type, std::u16string_view file_name);

}  // namespace vwin::comdlg
