// A machine with the package medium that the build assembled, copied to C:\Drivane, and this test process
// attached to it as the 32-bit setup program C:\Drivane\Drivane.exe. Tests change their copy of the
// medium freely.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "temp_machine.h"

namespace setup_config::testing {

inline constexpr char kPackageDirectory[] = "C:\\Drivane";

class MediumMachine : public vwin::testing::TempMachine {
 public:
  explicit MediumMachine(const vwin::testing::MachineSpec& spec = {});

  // The Linux path of a file of the medium copy, by its path relative to the package directory.
  std::filesystem::path medium_file(std::string_view relative) const;
  // The Windows path, as the setup program names it.
  static std::string package_path(std::string_view relative);

  void remove(std::string_view relative) const;
  void rename(std::string_view from, std::string_view to) const;
  // Replaces a file of the medium by these bytes.
  void write(std::string_view relative, std::string_view bytes) const;
  // Sets one key of an INI file of the medium (WritePrivateProfileStringA).
  void set_key(std::string_view relative, const char* section, const char* key, const char* value) const;
};

// The spec of a machine: the preset, the architecture and the system language.
vwin::testing::MachineSpec machine_spec(std::string os, vwin::Arch arch, LANGID language = 0x0409);

}  // namespace setup_config::testing
