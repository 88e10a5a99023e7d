// Files of the Linux disk read whole, with an error a person can act on instead of an exception: a
// folder where a file is expected is EISDIR, "is a folder, not a file".
#pragma once

#include <filesystem>
#include <string>

namespace vwin {

// Reads the whole of a file into `content`. Returns 0, or the errno of the step that failed: EISDIR for
// a folder, ENOENT for a missing file. Never throws.
int read_whole_file(const std::filesystem::path& path, std::string& content);
// The reason for read_whole_file's error, as a person reads it: "is a folder, not a file", ...
std::string read_error_text(int error);

}  // namespace vwin
