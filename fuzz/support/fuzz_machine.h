// A machine for fuzz targets whose readers work on Windows paths: made once in a temporary folder when
// the target starts, attached to the process, removed when it ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vwin::fuzz {

// Creates and attaches the machine (Windows 7 x64, English, instant clock); aborts when it cannot.
void attach_fuzz_machine();

// Writes `bytes` to the file at the Windows path `windows_path` of the attached machine.
void write_machine_file(std::u16string_view windows_path, std::string_view bytes);

}  // namespace vwin::fuzz
