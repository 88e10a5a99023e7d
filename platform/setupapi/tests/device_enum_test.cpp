// The device information set over the machine's own devices and the USB devices of machine.ini:
// enumeration, filters, the hardware-id property and the documented errors.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "setupapi.h"
#include "temp_machine.h"
#include "winreg.h"

namespace vwin::setupapi {
namespace {

// Written by SetLastError before each call that should fail, so the GetLastError check after it
// shows that the call set the code itself rather than leaving an earlier one in place.
constexpr DWORD kSentinel = 0xDEADBEEF;
// Class filter for FiltersByClassAndEnumerator, where exactly three present devices are expected
// to belong to it.
constexpr GUID kUsbClass = {0x36fc9e60, 0xc465, 0x11cf, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

class DeviceEnumTest : public vwin::testing::MachineTest {
 protected:
  // Starts from the machine's current configuration, so earlier additions are kept: the first test
  // adds two devices and expects both. Vendor id, bcdDevice and product name are fixed here, and
  // only the hardware id and product id vary.
  void add_usb(const std::string& hardware_id, std::uint16_t product_id) {
    MachineConfig config = machine().config();
    UsbDevice device;
    device.hardware_id = hardware_id;
    device.vendor_id = 0x0FE6;
    device.product_id = product_id;
    device.bcd_device = 0x0100;
    device.product = "TP80";
    config.usb_devices.push_back(device);
    // The whole file is rewritten from the edited configuration rather than appended to.
    std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << format_machine_ini(config);
    // Reattaching after the write is what makes the enumeration tests see the new device list.
    machine_.reattach(Bitness::b32);
  }

  // The first hardware id of every device of the set, in enumeration order.
  std::vector<std::string> first_hardware_ids(HDEVINFO set) {
    std::vector<std::string> ids;
    // cbSize must be the full structure size; ErrorsAsDocumented shows one byte less fails with
    // ERROR_INVALID_USER_BUFFER.
    SP_DEVINFO_DATA data{sizeof data, {}, 0, 0};
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &data); ++i) {
      char buffer[1024] = {};
      DWORD type = 0;
      // HARDWAREID is a multi-string and the buffer starts zeroed, so pushing it as a C string
      // keeps only the first id, up to its first NUL. A device whose property call fails is
      // skipped without a trace.
      if (SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, &type, reinterpret_cast<BYTE*>(buffer),
                                            sizeof buffer, nullptr))
        ids.push_back(buffer);
    }
    // The loop must have ended by running past the last device, not on some other failure.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    return ids;
  }
};

// Expected order: the five platform devices first, then the USB devices in the order add_usb added
// them, each id kept exactly as written, mixed case included.
TEST_F(DeviceEnumTest, AllPresentDevicesListThePlatformsOwnThenTheUsbDevicesOfTheMachine) {
  add_usb("USB\\VID_0FE6&PID_1001&REV_0100", 0x1001);
  add_usb("USB\\Vid_0fe6&Pid_0005&Rev_0100", 0x0005);
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  EXPECT_EQ(first_hardware_ids(set),
            (std::vector<std::string>{"ACPI_HAL", "ACPI\\PNP0A03", "ACPI\\PNP0303",
                                      "PCI\\VEN_8086&DEV_7020&SUBSYS_11001AF4&REV_01",
                                      "USB\\ROOT_HUB&VID8086&PID7020&REV0001", "USB\\VID_0FE6&PID_1001&REV_0100",
                                      "USB\\Vid_0fe6&Pid_0005&Rev_0100"}));
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(DeviceEnumTest, FiltersByClassAndEnumerator) {
  add_usb("USB\\VID_0FE6&PID_1001&REV_0100", 0x1001);
  // The enumerator filter drops the PCI controller and keeps only the root hub and the added
  // device; the lowercase "usb" here and "USB" in the next test both match.
  HDEVINFO usb = SetupDiGetClassDevsA(nullptr, "usb", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  EXPECT_EQ(first_hardware_ids(usb),
            (std::vector<std::string>{"USB\\ROOT_HUB&VID8086&PID7020&REV0001", "USB\\VID_0FE6&PID_1001&REV_0100"}));
  HDEVINFO usb_class = SetupDiGetClassDevsA(&kUsbClass, nullptr, nullptr, DIGCF_PRESENT);
  // The class filter takes the PCI controller as well, so it counts three where the enumerator
  // filter gives two.
  EXPECT_EQ(first_hardware_ids(usb_class).size(), 3u);  // controller, root hub, printer
  SetupDiDestroyDeviceInfoList(usb);
  SetupDiDestroyDeviceInfoList(usb_class);
}

TEST_F(DeviceEnumTest, HardwareIdIsAMultiStringOfTheGivenIdAndTheShortForm) {
  add_usb("USB\\VID_0FE6&PID_1001&REV_0100", 0x1001);
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, "USB", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  SP_DEVINFO_DATA data{sizeof data, {}, 0, 0};
  // Index 1 is the added device, because the root hub comes first in this set.
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 1, &data));
  BYTE buffer[1024];
  DWORD type = 0, required = 0;
  ASSERT_TRUE(SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, &type, buffer, sizeof buffer, &required));
  // The length is given explicitly because of the embedded NULs: 30 characters of the full id plus
  // its NUL, 21 of the short form plus its NUL, and a final NUL give 54.
  const std::string expected("USB\\VID_0FE6&PID_1001&REV_0100\0USB\\VID_0FE6&PID_1001\0\0", 54);
  EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  EXPECT_EQ(required, expected.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), required), expected);
  SetupDiDestroyDeviceInfoList(set);
}

// A named failing call: its name goes into SCOPED_TRACE, call must return FALSE, and last_error is
// the code it must leave.
struct Case {
  const char* name;
  std::function<BOOL()> call;
  DWORD last_error;
};

TEST_F(DeviceEnumTest, ErrorsAsDocumented) {
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  SP_DEVINFO_DATA first{sizeof first, {}, 0, 0};
  // The property cases below need a real device of the set.
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &first));
  BYTE small[4];
  DWORD required = 0;
  const std::vector<Case> cases = {
      {"class list without a class",
       [] { return SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT) != INVALID_HANDLE_VALUE; },
       ERROR_INVALID_PARAMETER},
      {"past the last device",
       [&] {
         SP_DEVINFO_DATA d{sizeof d, {}, 0, 0};
         return SetupDiEnumDeviceInfo(set, 100, &d);
       },
       ERROR_NO_MORE_ITEMS},
      {"record of the wrong size",
       [&] {
         SP_DEVINFO_DATA d{sizeof d - 1, {}, 0, 0};
         return SetupDiEnumDeviceInfo(set, 0, &d);
       },
       ERROR_INVALID_USER_BUFFER},
      {"buffer too small",
       [&] {
         // The first device's hardware ids don't fit in 4 bytes, yet the call still writes the
         // size it needs into required, which is checked after the loop.
         return SetupDiGetDeviceRegistryPropertyA(set, &first, SPDRP_HARDWAREID, nullptr, small, sizeof small,
                                                  &required);
       },
       ERROR_INSUFFICIENT_BUFFER},
      {"property the device lacks",
       [&] {
         return SetupDiGetDeviceRegistryPropertyA(set, &first, SPDRP_LOCATION_INFORMATION, nullptr, small, 4, nullptr);
       },
       ERROR_INVALID_DATA},
      {"no such property",
       [&] {
         // SPDRP_MAXIMUM_PROPERTY is the bound of the property codes, not a property.
         return SetupDiGetDeviceRegistryPropertyA(set, &first, SPDRP_MAXIMUM_PROPERTY, nullptr, small, 4, nullptr);
       },
       static_cast<DWORD>(ERROR_INVALID_REG_PROPERTY)},
      {"not a device set", [] { return SetupDiDestroyDeviceInfoList(INVALID_HANDLE_VALUE); }, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(GetLastError(), c.last_error);
  }
  // sizeof on a literal counts its own trailing NUL: 8+1 for ACPI_HAL, 8+1 for the second id, plus
  // 1 gives 19 bytes.
  EXPECT_EQ(required, sizeof("ACPI_HAL\0*PNP0C08\0"));
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
  SetLastError(kSentinel);
  // Once destroyed, the same handle is no longer taken as a device set.
  EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace vwin::setupapi
