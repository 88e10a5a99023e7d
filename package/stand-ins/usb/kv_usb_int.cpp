// Stand-in for the maker's USB access library KvUsbInt.dll, which talks to printers through the vendor's
// USB kernel driver. Device number n opens the n-th vendor-driver device of the machine; its descriptor
// is the standard USB device descriptor built from machine.ini; bytes written reach the device that
// machine.ini's [ports] connects the device's port (USB001, USB002, ...) to.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "spooler/device_io.h"
#include "usb_devices.h"
#include "windef.h"
#include "winerror.h"

namespace {

struct OpenDevice {
  const vwin::UsbDevice* device;
  int machine_index;
};

void put16(BYTE* at, std::uint16_t value) {
  at[0] = static_cast<BYTE>(value & 0xFF);
  at[1] = static_cast<BYTE>(value >> 8);
}

}  // namespace

#define STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

// A handle for device 0..7, or 0 when no such device answers.
STAND_IN_EXPORT HANDLE WINAPI OpenDeviceX(int device_number) {
  const auto found = usb_stand_in::devices_where(usb_stand_in::served_by_vendor_driver);
  if (device_number < 0 || device_number > 7 || static_cast<std::size_t>(device_number) >= found.size()) return nullptr;
  return new OpenDevice{found[device_number].device, found[device_number].machine_index};
}

// Fills the 18-byte standard device descriptor; non-zero on success.
STAND_IN_EXPORT BOOL WINAPI GetDescriptor(HANDLE handle, BYTE* descriptor) {
  if (!handle || !descriptor) return FALSE;
  const auto* open = static_cast<OpenDevice*>(handle);
  std::memset(descriptor, 0, 18);
  descriptor[0] = 18;  // bLength
  descriptor[1] = 1;   // bDescriptorType: device
  put16(descriptor + 2, 0x0200);
  descriptor[7] = 64;  // bMaxPacketSize0
  put16(descriptor + 8, open->device->vendor_id);
  put16(descriptor + 10, open->device->product_id);
  put16(descriptor + 12, open->device->bcd_device);
  descriptor[14] = 1;
  descriptor[15] = 2;
  descriptor[16] = 3;
  descriptor[17] = 1;  // bNumConfigurations
  return TRUE;
}

// Sends the bytes to the device's connection; the number of bytes written, 0 when the device has no
// connection or the connection refuses them.
STAND_IN_EXPORT int WINAPI uWrite(HANDLE handle, int pipe, const BYTE* data, int length) {
  if (!handle || !data || length <= 0 || pipe != 0) return 0;
  const auto* open = static_cast<OpenDevice*>(handle);
  const auto& ports = vwin::machine().config().port_devices;
  const auto port = ports.find("USB00" + std::to_string(open->machine_index));
  if (port == ports.end()) return 0;
  char name[] = "/tmp/kvusbint-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return 0;
  const bool written = write(fd, data, static_cast<std::size_t>(length)) == length;
  close(fd);
  const DWORD error = written ? vwin::spooler::send_to_device(port->second, name) : ERROR_WRITE_FAULT;
  std::filesystem::remove(name);
  return error == ERROR_SUCCESS ? length : 0;
}

STAND_IN_EXPORT BOOL WINAPI CloseDevice(HANDLE handle) {
  delete static_cast<OpenDevice*>(handle);
  return TRUE;
}
