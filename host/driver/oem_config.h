// The driver's OEM configuration file: an INI file among the driver's dependent files whose [OEMFiles]
// section names the plug-ins, OEMConfigFile1 (the user-interface plug-in), OEMDriverFile1 (the rendering
// plug-in), then ...2, ...3 for further pairs. The names are plain file names in the driver folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vwin::host {

struct OemFiles {
  std::vector<std::u16string> ui_plugins;      // OEMConfigFile1, OEMConfigFile2, ... in order
  std::vector<std::u16string> render_plugins;  // OEMDriverFile1, ...
};

struct OemConfigResult {
  std::optional<OemFiles> files;
  std::string error;
};

// Reads the file at a Windows path. Errors: the file is missing, it has no [OEMFiles] section or no
// OEMConfigFile1, or a name is not a plain file name (a path, "..", or empty).
OemConfigResult read_oem_config(const std::u16string& path);

// The OEM configuration file among the driver's dependent files (full paths): the first one whose name
// ends in ".ini", without regard to case; nullopt when there is none.
std::optional<std::u16string> find_oem_config(const std::vector<std::u16string>& dependent_files);

// A name that can be joined to a folder safely: not empty, no "\" "/" ":", and not "." or "..".
bool is_plain_file_name(std::u16string_view name);

}  // namespace vwin::host
