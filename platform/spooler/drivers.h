// Printer drivers, one key per driver under Environments\<env>\Drivers\Version-3 with the values Windows
// uses ("Driver", "Data File", "Configuration File", "Help File", "Dependent Files", "Monitor",
// "Datatype", "Version"). The files are kept in the environment's version folder (spool\DRIVERS\x64\3)
// and named there by their bare file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spooler/environments.h"
#include "windef.h"

namespace vwin::spooler {

struct DriverRecord {
  std::u16string name;
  DWORD version = 3;
  std::u16string driver_file;
  std::u16string data_file;
  std::u16string config_file;
  std::u16string help_file;
  std::vector<std::u16string> dependent_files;
  std::u16string monitor;
  std::u16string default_datatype;

  // Every file of the driver, the main four first.
  std::vector<std::u16string> files() const;
};

std::vector<DriverRecord> list_drivers(const Environment& environment);
std::optional<DriverRecord> find_driver(const Environment& environment, std::u16string_view name);
LONG save_driver(const Environment& environment, const DriverRecord& driver);
LONG remove_driver(const Environment& environment, std::u16string_view name);

// A file of the driver as a full Windows path in the version folder.
std::u16string driver_file_path(const Environment& environment, std::u16string_view file);

}  // namespace vwin::spooler
