// A fresh machine per test (an English one unless the test asks for another), with the run log and the
// dialog answers cleared, and a helper to make files of the machine.
#pragma once

#include <string>

#include "temp_machine.h"
#include "windef.h"

namespace vwin::comdlg::testing {

class ComdlgTest : public vwin::testing::MachineTest {
 protected:
  explicit ComdlgTest(const vwin::testing::MachineSpec& spec = {});
  ~ComdlgTest() override;

  void write_file(std::u16string_view path, const std::string& content = "data");
  // Queues the answer a script line "script.txt:LINE" gives; nullptr cancels.
  static void answer(const char16_t* path, std::u16string file_type = {}, int line = 3);
};

}  // namespace vwin::comdlg::testing
