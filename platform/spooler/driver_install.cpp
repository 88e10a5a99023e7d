/*
 * Copies a printer driver's files into the environment's version folder and registers the driver
 * in the registry. It also removes a driver, optionally deleting its files. install_driver first
 * checks the request, then finds every file, then copies them all, and only then saves the record
 * with bare file names. Finding every file before copying means a missing file leaves nothing
 * copied. uninstall_driver makes its refusal checks before it removes the registry key; files are
 * deleted only after the key is gone.
 */
#include "spooler/driver_install.h"

#include <filesystem>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "machine/machine.h"
#include "spooler/monitors.h"
#include "spooler/printers.h"
#include "winspool.h"

namespace vwin::spooler {
namespace {

// Any backslash, slash or colon makes the name a path: "sub\x.dll" and "C:x.dll" are paths,
// "x.dll" is not.
bool is_path(std::u16string_view file) {
  return file.find_first_of(u"\\/:") != std::u16string_view::npos;
}

// Keeps what follows the last slash or backslash: "C:\drv\x.dll" gives "x.dll". A colon is not a
// separator, so "C:x.dll" is returned unchanged. An empty name stays empty.
std::u16string bare_name(std::u16string_view file) {
  const auto cut = file.find_last_of(u"\\/");
  return std::u16string(cut == std::u16string_view::npos ? file : file.substr(cut + 1));
}

// False when the Windows path has no host mapping, or when it names a directory or nothing. The
// error_code overload keeps a file system error from throwing.
bool exists(std::u16string_view windows_path) {
  auto host = host_path(windows_path, PathLimit::none);
  std::error_code ec;
  return host && std::filesystem::is_regular_file(*host, ec);
}

// Where the file named in the request is now; nullopt when it is nowhere.
std::optional<std::u16string> locate(const Environment& environment, std::u16string_view file) {
  // A path is resolved against the caller's view and must exist as given. It is never looked up in
  // the driver folders.
  if (is_path(file)) {
    auto full = full_path(file);
    if (full && exists(*full)) return full;
    return std::nullopt;
  }
  // The driver folder is tried before the version folder, and the first existing file wins.
  for (const auto& folder : {driver_directory(environment), driver_version_directory(environment)}) {
    std::u16string candidate = folder + u"\\" + std::u16string(file);
    if (exists(candidate)) return candidate;
  }
  return std::nullopt;
}

// Returns ERROR_SUCCESS without copying when the file already sits at its target. This happens
// when locate found it in the version folder. The target is compared case-insensitively.
DWORD copy_into_version_folder(const Environment& environment, const std::u16string& source) {
  const std::u16string target = driver_file_path(environment, bare_name(source));
  if (iequals(source, target)) return ERROR_SUCCESS;
  // A failure to create the folder is not reported here; the CopyFileW that follows fails and
  // returns its own error instead.
  if (auto folder = host_path_unredirected(driver_version_directory(environment), PathLimit::none)) {
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
  }
  // FALSE lets the copy overwrite a file of the same bare name that is already in the version
  // folder.
  return CopyFileW(source.c_str(), target.c_str(), FALSE) ? ERROR_SUCCESS : GetLastError();
}

// The name must be usable as one registry key, so it cannot contain a backslash. The help file is
// optional. A monitor is checked only when one is named.
DWORD check_request(const DriverRecord& driver) {
  if (driver.name.empty() || driver.name.find(u'\\') != std::u16string::npos) return ERROR_INVALID_PARAMETER;
  if (driver.driver_file.empty() || driver.data_file.empty() || driver.config_file.empty())
    return ERROR_INVALID_PARAMETER;
  if (!driver.monitor.empty() && !find_monitor(driver.monitor)) return ERROR_UNKNOWN_PRINT_MONITOR;
  return ERROR_SUCCESS;
}

// Printer driver names are compared case-insensitively.
bool used_by_printer(std::u16string_view driver) {
  for (const auto& printer : list_printers())
    if (iequals(printer.driver, driver)) return true;
  return false;
}

// The driver itself is skipped by name, so only other drivers count. File names are compared
// case-insensitively as stored, which is by bare name.
bool shared_with_other_driver(const Environment& environment, const DriverRecord& driver, std::u16string_view file) {
  for (const auto& other : list_drivers(environment)) {
    if (iequals(other.name, driver.name)) continue;
    for (const auto& used : other.files())
      if (iequals(used, file)) return true;
  }
  return false;
}

}  // namespace

// The record is taken by value because its file names are rewritten before it is saved.
DWORD install_driver(const Environment& environment, DriverRecord driver) {
  if (DWORD error = check_request(driver); error != ERROR_SUCCESS) return error;
  std::vector<std::u16string> sources;
  for (const auto& file : driver.files()) {
    auto source = locate(environment, file);
    if (!source) return ERROR_FILE_NOT_FOUND;
    sources.push_back(std::move(*source));
  }
  // Copying stops at the first failure. Files copied before that stay in the version folder, and
  // no record is saved.
  for (const auto& source : sources)
    if (DWORD error = copy_into_version_folder(environment, source); error != ERROR_SUCCESS) return error;
  // An empty help file stays empty, because bare_name of an empty name is empty.
  for (auto* file : {&driver.driver_file, &driver.data_file, &driver.config_file, &driver.help_file})
    *file = bare_name(*file);
  for (auto& file : driver.dependent_files) file = bare_name(file);
  // The number matches the subfolder that driver_version_directory picks: 0 for win40, 3 for every
  // other environment.
  driver.version = environment.directory == u"win40" ? 0 : 3;
  return static_cast<DWORD>(save_driver(environment, driver));
}

DWORD uninstall_driver(const Environment& environment, std::u16string_view name, DWORD delete_flags,
                       DWORD version_flag) {
  auto driver = find_driver(environment, name);
  // The version is compared only when DPD_DELETE_SPECIFIC_VERSION is set. Otherwise version_flag
  // is ignored.
  if (!driver || ((delete_flags & DPD_DELETE_SPECIFIC_VERSION) && version_flag != driver->version))
    return ERROR_UNKNOWN_PRINTER_DRIVER;
  // Printers are checked only for the local environment.
  if (is_local(environment) && used_by_printer(driver->name)) return ERROR_PRINTER_DRIVER_IN_USE;
  // The list feeds both the sharing checks and the later deletions.
  const std::vector<std::u16string> files = driver->files();
  // With DPD_DELETE_ALL_FILES, a single shared file refuses the whole removal before the registry
  // is touched.
  if (delete_flags & DPD_DELETE_ALL_FILES)
    for (const auto& file : files)
      if (shared_with_other_driver(environment, *driver, file)) return ERROR_PRINTER_DRIVER_IN_USE;
  if (LONG error = remove_driver(environment, driver->name); error != ERROR_SUCCESS) return static_cast<DWORD>(error);
  // With neither delete flag, only the registry key is removed and the files stay.
  if (!(delete_flags & (DPD_DELETE_UNUSED_FILES | DPD_DELETE_ALL_FILES))) return ERROR_SUCCESS;
  // A file still loaded somewhere stays behind, as it does until a restart on Windows.
  for (const auto& file : files)
    if (!shared_with_other_driver(environment, *driver, file)) DeleteFileW(driver_file_path(environment, file).c_str());
  return ERROR_SUCCESS;
}

}  // namespace vwin::spooler
