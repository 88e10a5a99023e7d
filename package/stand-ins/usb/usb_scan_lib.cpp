// Stand-in for the maker's USB printer enumeration library UsbScanLib.dll. EnumUSBPrinter lists the
// machine's printer-class USB devices, one line each: the product name, "(U)" and its number among
// devices of that product, "@" and the local port (USB001, ...): for example "RKT-50(U)1@USB001".
#include <cstring>
#include <map>
#include <string>

#include "usb_devices.h"
#include "windef.h"

#define STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr std::size_t kBufferSize = 1024;
}

// The number of printers listed; -1 without a buffer, -2 when the list does not fit.
STAND_IN_EXPORT int WINAPI EnumUSBPrinter(char* buffer) {
  if (!buffer) return -1;
  std::string text;
  std::map<std::string, int> per_product;
  const auto found = usb_stand_in::devices_where(usb_stand_in::printer_class);
  for (const auto& f : found) {
    const int number = ++per_product[f.device->product];
    text += f.device->product + "(U)" + std::to_string(number) + "@USB00" + std::to_string(f.machine_index) + "\r\n";
  }
  if (text.size() >= kBufferSize) return -2;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(found.size());
}
