// A fresh machine per test, with the run log, the dialog answers and the thread's windows cleared, and
// helpers to make files of the machine.
#pragma once

#include <string>

#include "temp_machine.h"
#include "windef.h"

namespace vwin::shell::testing {

class ShellTest : public vwin::testing::MachineTest {
 protected:
  ShellTest();
  ~ShellTest() override;

  // Writes a file of the machine (folders made as needed); `executable` gives it the execute bits.
  void write_file(std::u16string_view path, const std::string& content, bool executable = false);
  void make_folder(std::u16string_view path);
  std::string read_file(std::u16string_view path);
};

}  // namespace vwin::shell::testing
