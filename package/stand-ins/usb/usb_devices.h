// What the USB stand-ins share: the machine's USB devices as the vendor's USB kernel driver and the
// printer-class enumeration see them.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace usb_stand_in {

// Vendor-driver product ids (and a product id equal to the vendor id) are served by the vendor's
// kernel driver; other ids below 0x2000 are printer-class devices.
inline bool served_by_vendor_driver(const vwin::UsbDevice& device) {
  const auto id = device.product_id;
  return id == 0x1000 || id == 0x1001 || id == 0x1002 || id == device.vendor_id;
}

inline bool printer_class(const vwin::UsbDevice& device) {
  return !served_by_vendor_driver(device) && device.product_id < 0x2000;
}

// Position of the device among the machine's USB devices; the local port "USB00<n>" of machine.ini
// ([ports]) reaches device n (1-based).
struct Found {
  const vwin::UsbDevice* device;
  int machine_index;
};

inline std::vector<Found> devices_where(bool (*keep)(const vwin::UsbDevice&)) {
  std::vector<Found> found;
  const auto& devices = vwin::machine().config().usb_devices;
  for (std::size_t i = 0; i < devices.size(); ++i)
    if (keep(devices[i])) found.push_back({&devices[i], static_cast<int>(i) + 1});
  return found;
}

}  // namespace usb_stand_in
