/*
 * Copies one file of the assembled driver folder into the fresh machine's printer driver folder,
 * so that tests reach it by its Windows path through the Windows layer.
 */
#include "driver_machine.h"

#include <filesystem>

#include "driver_folder.h"

namespace package::testing {

std::u16string DriverMachineTest::install(std::string_view name) const {
  std::u16string windows_path = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
  for (char c : name) windows_path += static_cast<char16_t>(c);
  const std::filesystem::path target = machine_.host(windows_path);
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(driver_file(name), target, std::filesystem::copy_options::overwrite_existing);
  return windows_path;
}

}  // namespace package::testing
