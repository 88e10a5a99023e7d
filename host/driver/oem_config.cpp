/*
 * Reads the driver's OEM configuration INI through the profile functions. `read_oem_config` checks
 * that the file exists and has an `[OEMFiles]` section. It then collects `OEMConfigFileN` and
 * `OEMDriverFileN` with `read_numbered`, stopping a list at the first missing number and failing
 * on any name that `is_plain_file_name` rejects. `find_oem_config` picks the INI from the driver's
 * dependent files by extension.
 */
#include "host/driver/oem_config.h"

#include "base/base.h"
#include "fileapi.h"
#include "profileapi.h"

namespace vwin::host {
namespace {

constexpr DWORD kNameCapacity = 260;

// The value of a key of [OEMFiles]; nullopt when the key is missing.
std::optional<std::u16string> oem_value(const std::u16string& path, const std::u16string& key) {
  WCHAR value[kNameCapacity]{};
  // The default is a one-character sentinel, not an empty string. That way a key present with an
  // empty value comes back as an empty string (later rejected as not plain), while a missing key
  // gives nullopt.
  const WCHAR* missing = u"\x01";
  // Values longer than the 260-character buffer come back cut to fit.
  GetPrivateProfileStringW(u"OEMFiles", key.c_str(), missing, value, kNameCapacity, path.c_str());
  if (std::u16string_view(value) == missing) return std::nullopt;
  return std::u16string(value);
}

bool has_section(const std::u16string& path) {
  WCHAR lines[1024]{};
  // The call returns the number of characters copied, so an `[OEMFiles]` section with no keys is
  // treated the same as a missing one.
  return GetPrivateProfileSectionW(u"OEMFiles", lines, 1024, path.c_str()) > 0;
}

// Reads Prefix1, Prefix2, ... until one is missing; false when a name is not plain.
bool read_numbered(const std::u16string& path, const std::u16string& prefix, std::vector<std::u16string>& names,
                   std::string& error) {
  // The numbers must run without a gap. With `OEMConfigFile1`, `OEMConfigFile2` and
  // `OEMConfigFile4` only the first two are read.
  for (int number = 1;; ++number) {
    const std::u16string key = prefix + to_utf16(std::to_string(number));
    auto value = oem_value(path, key);
    if (!value) return true;
    if (!is_plain_file_name(*value)) {
      error = to_utf8(key) + " = \"" + to_utf8(*value) + "\" is not a plain file name";
      return false;
    }
    names.push_back(std::move(*value));
  }
}

bool ends_with_ini(std::u16string_view name) {
  // The size check comes first so `substr` is never given a start beyond the end. A name of
  // exactly `.ini` matches.
  return name.size() >= 4 && iequals(name.substr(name.size() - 4), u".ini");
}

}  // namespace

bool is_plain_file_name(std::u16string_view name) {
  // Rejecting `:` also stops drive-relative names like `C:x` and alternate stream names.
  return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

OemConfigResult read_oem_config(const std::u16string& path) {
  OemConfigResult result;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    result.error = "no OEM configuration file " + to_utf8(path);
    return result;
  }
  if (!has_section(path)) {
    result.error = to_utf8(path) + " has no [OEMFiles] section";
    return result;
  }
  OemFiles files;
  if (!read_numbered(path, u"OEMConfigFile", files.ui_plugins, result.error) ||
      !read_numbered(path, u"OEMDriverFile", files.render_plugins, result.error))
    return result;
  // Only the user-interface list must be non-empty; a file with no `OEMDriverFile1` is accepted
  // with no render plug-ins.
  if (files.ui_plugins.empty()) {
    result.error = to_utf8(path) + " names no OEMConfigFile1";
    return result;
  }
  result.files = std::move(files);
  return result;
}

std::optional<std::u16string> find_oem_config(const std::vector<std::u16string>& dependent_files) {
  for (const auto& file : dependent_files)
    if (ends_with_ini(file)) return file;
  return std::nullopt;
}

}  // namespace vwin::host
