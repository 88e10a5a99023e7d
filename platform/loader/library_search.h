// Turning the name a program gives LoadLibrary into a file: the default extension, full paths, and the
// platform's search order for bare names (the program's folder, the system folder, the Windows
// folder, the current folder).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin::loader {

struct LibraryFile {
  std::u16string windows_path;  // full Windows path, in the case the caller gave
  std::filesystem::path host;   // the file on disk
};

// A name without any folder ("shell32", "KvUsbInt.dll"); such names are searched for.
bool is_bare_name(std::u16string_view name);
// Appends ".dll" when the file name has no extension; a trailing "." means "no extension".
std::u16string with_default_extension(std::u16string_view name);
std::u16string_view file_name_part(std::u16string_view path);

// The folders searched for a bare name, in order. The system folder of a WOW64 process is SysWOW64.
std::vector<std::u16string> search_folders();

// The first regular file called `file_name` in the search folders; nullopt (ERROR_MOD_NOT_FOUND set)
// when none has it.
std::optional<LibraryFile> search_library(std::u16string_view file_name);
// The file a full path names; nullopt with the last error set when it is not a regular file.
std::optional<LibraryFile> locate_library(std::u16string_view full_path);

}  // namespace vwin::loader
