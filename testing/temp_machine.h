// A fresh machine in a temporary folder for one test, attached to the test process. The folder is
// removed when the test ends. Tests run with the instant clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/machine.h"

namespace vwin::testing {

struct MachineSpec {
  std::string os = "7";
  Arch arch = Arch::x64;
  LANGID language = 0x0409;
  Bitness bitness = Bitness::b64;
};

class TempMachine {
 public:
  explicit TempMachine(const MachineSpec& spec = {});
  ~TempMachine();
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The Linux path of a Windows path on this machine, resolved as the attached process sees it.
  std::filesystem::path host(std::u16string_view windows_path) const;
  // Attaches this process to the machine again with another bitness.
  void reattach(Bitness bitness);

 private:
  std::filesystem::path root_;
};

// Fixture base: a Windows 7 x64 English machine and a 64-bit process, unless the test says otherwise.
class MachineTest : public ::testing::Test {
 protected:
  explicit MachineTest(const MachineSpec& spec = {}) : machine_(spec) {}
  TempMachine machine_;
};

// Runs another program of the build (bin/NAME) and returns its exit code; stdout in `output`.
int run_program(const std::string& name, const std::vector<std::string>& args, std::string* output = nullptr);

}  // namespace vwin::testing
