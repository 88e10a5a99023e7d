/*
 * Builds the list of present devices from a fixed set of platform devices followed by one USB
 * device for each USB entry in the attached machine's configuration. present_devices returns a
 * fresh vector on every call. As a result, a set from SetupDiGetClassDevsA reflects the
 * configuration at the moment it was taken. USB hardware ids run from most to least specific, and
 * none is repeated.
 */
#include "setupapi/devices.h"

#include <cstdio>

#include "machine/machine.h"

namespace vwin::setupapi {
namespace {

constexpr GUID kSystemClass = {0x4d36e97d, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
constexpr GUID kKeyboardClass = {0x4d36e96b, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
constexpr GUID kUsbClass = {0x36fc9e60, 0xc465, 0x11cf, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// What every machine has: the buses, a keyboard and the USB controller with its root hub.
std::vector<Device> platform_devices() {
  return {
      {"ROOT", {"ACPI_HAL", "*PNP0C08"}, {}, "ACPI x86-based PC", "(Standard computers)", "Computer", kSystemClass},
      {"ACPI", {"ACPI\\PNP0A03", "*PNP0A03"}, {}, "PCI bus", "(Standard system devices)", "System", kSystemClass},
      {"ACPI",
       {"ACPI\\PNP0303", "*PNP0303"},
       {},
       "Standard PS/2 Keyboard",
       "(Standard keyboards)",
       "Keyboard",
       kKeyboardClass},
      {"PCI",
       {"PCI\\VEN_8086&DEV_7020&SUBSYS_11001AF4&REV_01", "PCI\\VEN_8086&DEV_7020"},
       {"PCI\\CC_0C0300"},
       "Standard Universal PCI to USB Host Controller",
       "(Standard USB Host Controller)",
       "USB",
       kUsbClass},
      {"USB",
       {"USB\\ROOT_HUB&VID8086&PID7020&REV0001", "USB\\ROOT_HUB"},
       {},
       "USB Root Hub",
       "(Standard USB Host Controller)",
       "USB",
       kUsbClass},
  };
}

std::string hex4(std::uint16_t value) {
  char text[5];
  // Four upper-case hex digits plus the terminator: 0x4B8 gives "04B8".
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
  return text;
}

// A USB device lists the hardware id machine.ini gives, then the shorter forms Windows derives.
Device usb_device(const UsbDevice& usb) {
  // With no product name, the description falls back to "USB Printing Support"; "USB\\COMPOSITE"
  // is always the only compatible id.
  Device device{
      "USB", {},       {"USB\\COMPOSITE"}, usb.product.empty() ? "USB Printing Support" : usb.product, usb.manufacturer,
      "USB", kUsbClass};
  const std::string short_id = "USB\\VID_" + hex4(usb.vendor_id) + "&PID_" + hex4(usb.product_id);
  const std::string with_revision = short_id + "&REV_" + hex4(usb.bcd_device);
  if (!usb.hardware_id.empty()) device.hardware_ids.push_back(usb.hardware_id);
  // Example with vendor 0x04B8, product 0x0005 and bcd 0x0100 and no machine.ini id:
  // "USB\\VID_04B8&PID_0005&REV_0100", then "USB\\VID_04B8&PID_0005". A derived id equal to the
  // given one is skipped, so it is not listed twice.
  for (const auto& id : {with_revision, short_id})
    if (id != usb.hardware_id) device.hardware_ids.push_back(id);
  return device;
}

}  // namespace

std::vector<Device> present_devices() {
  std::vector<Device> devices = platform_devices();
  // USB devices follow the platform ones in machine.ini order.
  for (const auto& usb : machine().config().usb_devices) devices.push_back(usb_device(usb));
  return devices;
}

}  // namespace vwin::setupapi
