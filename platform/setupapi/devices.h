// The machine's devices as the device setup library lists them: the platform's own devices and one
// device per USB device of machine.ini.
#pragma once

#include <string>
#include <vector>

#include "objbase.h"

namespace vwin::setupapi {

struct Device {
  std::string enumerator;                 // "ROOT", "ACPI", "PCI", "USB"
  std::vector<std::string> hardware_ids;  // most specific first
  std::vector<std::string> compatible_ids;
  std::string description;
  std::string manufacturer;
  std::string class_name;
  GUID class_guid;
};

// Every present device of the attached machine, the platform's own first.
std::vector<Device> present_devices();

}  // namespace vwin::setupapi
