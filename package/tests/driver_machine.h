// A fresh machine whose printer driver folder receives files of the assembled driver folder, so that the
// tests read them through the Windows layer as the plug-in and the host do.
#pragma once

#include <string>
#include <string_view>

#include "temp_machine.h"

namespace package::testing {

class DriverMachineTest : public vwin::testing::MachineTest {
 protected:
  // Copies the driver file into C:\Windows\System32\spool\drivers\x64\3\ and returns that Windows path.
  std::u16string install(std::string_view name) const;
};

}  // namespace package::testing
