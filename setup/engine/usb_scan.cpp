/*
 * Classifies the present devices that carry the maker's USB vendor id. Each device's hardware ids
 * are searched for the vendor prefix, and the four hex digits after it are read as a product id.
 * Products 0x1000...0x1002, or one equal to the vendor id's value, count as vendor-driver devices;
 * other ids below 0x2000 count as printer-class. The totals then choose printer-class,
 * vendor-driver or mixed.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setupapi.h"
#include "usb_support.h"

namespace {

std::string Lower(std::string text) {
  // Each byte is cast to unsigned char first, so bytes above 0x7F never reach tolower as negative
  // values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The product id of the first vendor hardware id of a device's multi-string; -1 when none is one.
long VendorProductId(const char* ids, const std::string& vendor) {
  // Both spellings are tried because find is case-sensitive; a mixed form such as "VID_0fe6&PID_"
  // matches neither.
  const std::string lowerPrefix = "USB\\Vid_" + Lower(vendor) + "&Pid_";
  const std::string upperPrefix = "USB\\VID_" + Upper(vendor) + "&PID_";
  // Walks the multi-string: each id ends at its NUL, and an empty string ends the list.
  for (const char* id = ids; *id; id += std::strlen(id) + 1) {
    const std::string text = id;
    for (const auto& prefix : {lowerPrefix, upperPrefix}) {
      const auto at = text.find(prefix);
      // Four characters must follow the prefix; shorter ids are passed over.
      if (at == std::string::npos || text.size() < at + prefix.size() + 4) continue;
      const std::string digits = text.substr(at + prefix.size(), 4);
      char* end = nullptr;
      const long value = std::strtol(digits.c_str(), &end, 16);
      // The first prefix match decides: four hex digits give their value ("1001" gives 0x1001),
      // anything else gives -1 without looking at later ids.
      return *end == '\0' ? value : -1;
    }
  }
  return -1;
}

}  // namespace

UsbDeviceClass ScanUsbDevices(const std::string& makerUsbVendorId) {
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  // A device list that cannot be read counts as vendor-driver.
  if (set == INVALID_HANDLE_VALUE) return UsbVendorDriver;
  // The vendor id read as hex ("0fe6" gives 0x0FE6) so it can be compared with product ids.
  const long vendorAsProduct = std::strtol(makerUsbVendorId.c_str(), nullptr, 16);
  int total = 0, vendor = 0, printerClass = 0;
  SP_DEVINFO_DATA data{sizeof data, {}, 0, 0};
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &data); ++i) {
    char ids[1024] = {};
    // Two bytes fewer than the zeroed buffer are offered, so the list always keeps the double NUL
    // the walk needs; devices without a hardware id are skipped.
    if (!SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, nullptr, reinterpret_cast<BYTE*>(ids),
                                           sizeof ids - 2, nullptr))
      continue;
    const long product = VendorProductId(ids, makerUsbVendorId);
    if (product < 0) continue;
    ++total;
    // Products at 0x2000 or above add to total but to neither class.
    if (product == 0x1000 || product == 0x1001 || product == 0x1002 || product == vendorAsProduct)
      ++vendor;
    else if (product < 0x2000)
      ++printerClass;
  }
  SetupDiDestroyDeviceInfoList(set);
  // Example: products 0x1000 and 0x0811 give total 2, vendor 1 and printerClass 1, so the result
  // is mixed; two devices of neither class are also mixed.
  if (total > 1 && total != vendor && total != printerClass) return UsbMixed;
  if (total == printerClass && printerClass > 0) return UsbPrinterClass;
  if (total == vendor && vendor > 0) return UsbVendorDriver;
  // A single device of neither class counts as printer-class; no device at all falls through to
  // vendor-driver.
  if (total == 1) return UsbPrinterClass;
  return UsbVendorDriver;
}
