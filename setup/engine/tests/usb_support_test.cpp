// USB device support over machines with no device, one printer-class device, one vendor device and
// several mixed ones: the scan's class, the printer's id read and written through the package's
// KvUsbInt.dll (the stand-in built with the package), the printer-class index.
#include "usb_support.h"

#include <filesystem>
#include <vector>

#include "engine_fixture.h"

namespace {

// This vendor id matches the "0fe6" prefix passed to ScanUsbDevices.
constexpr std::uint16_t kVendor = 0x0FE6;

// Describes one device to connect: vendor and product ids, the bcd revision and the product name.
struct Usb {
  std::uint16_t vendor;
  std::uint16_t product;
  std::uint16_t bcd;
  const char* name;
};

class UsbSupportTest : public vwin::testing::MachineTest {
 protected:
  UsbSupportTest() : MachineTest({"7", vwin::Arch::x64, 0x0409, vwin::Bitness::b32}) {}

  // Both package libraries are copied into C:\Package with overwrite, so each test starts with
  // them present even after a test deletes them.
  void SetUp() override {
    engine_test::PointEngineAtPackage();
    std::filesystem::create_directories(engine_test::NativeHost("C:\\Package"));
    for (const char* library : {"KvUsbInt.dll", "UsbScanLib.dll"})
      std::filesystem::copy_file(std::filesystem::path(PACKAGE_USB_DIR) / library,
                                 engine_test::NativeHost(std::string("C:\\Package\\") + library),
                                 std::filesystem::copy_options::overwrite_existing);
  }

  // Replaces the machine's USB devices; device n reaches the file usbN.bin of the test folder.
  void Connect(const std::vector<Usb>& devices) {
    // Starts from the current machine configuration and replaces only the USB device list and the
    // port entries.
    vwin::MachineConfig config = vwin::machine().config();
    config.usb_devices.clear();
    int n = 0;
    for (const auto& d : devices) {
      char id[64];
      // For example, {0x0FE6, 0x0005, 0x100} gives "USB\VID_0FE6&PID_0005&REV_0100".
      std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X&REV_%04X", d.vendor, d.product, d.bcd);
      config.usb_devices.push_back({id, d.vendor, d.product, d.bcd, "Veltran", d.name, "A1"});
      ++n;
      // Ports are numbered from 1 in connection order, so the first device is USB001 and is backed
      // by usb1.bin.
      config.port_devices["USB00" + std::to_string(n)] =
          "file:" + (machine_.root() / ("usb" + std::to_string(n) + ".bin")).string();
    }
    std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << vwin::format_machine_ini(config);
    // The rewritten machine.ini takes effect only after reattaching, and the engine is pointed at
    // the package again afterwards.
    machine_.reattach(vwin::Bitness::b32);
    engine_test::PointEngineAtPackage();
  }
};

TEST_F(UsbSupportTest, ScanClassifiesTheConnectedDevices) {
  struct Case {
    const char* name;
    std::vector<Usb> devices;
    UsbDeviceClass expected;
  };
  // The table fixes the class for each mix of devices. Product 0x0005 counts as printer class and
  // 0x1001 as vendor. A single device of neither kind counts as printer class, but two such
  // devices count as mixed, and another maker's device counts as if no device were connected.
  const std::vector<Case> cases = {
      {"no device", {}, UsbVendorDriver},
      {"one printer-class device", {{kVendor, 0x0005, 0x100, "RKT-50"}}, UsbPrinterClass},
      {"one vendor device", {{kVendor, 0x1001, 0x100, "RKT-50"}}, UsbVendorDriver},
      {"two vendor devices", {{kVendor, 0x1001, 0x100, "A"}, {kVendor, 0x1002, 0x100, "B"}}, UsbVendorDriver},
      {"vendor and printer-class", {{kVendor, 0x1001, 0x100, "A"}, {kVendor, 0x0005, 0x100, "B"}}, UsbMixed},
      {"one device of neither kind", {{kVendor, 0x2005, 0x100, "A"}}, UsbPrinterClass},
      {"two devices of neither kind", {{kVendor, 0x2005, 0x100, "A"}, {kVendor, 0x2006, 0x100, "B"}}, UsbMixed},
      {"product id equal to the vendor id", {{kVendor, kVendor, 0x100, "A"}}, UsbVendorDriver},
      {"another maker's device only", {{0x04B8, 0x0005, 0x100, "A"}}, UsbVendorDriver},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(c.devices);
    EXPECT_EQ(ScanUsbDevices("0fe6"), c.expected);
  }
}

TEST_F(UsbSupportTest, ReadsTheIdOfTheOneVendorPrinter) {
  Connect({{kVendor, 0x1001, 9, "RKT-50"}});
  // The id read back is the device's bcd value, here 9, and 9 % 8 + 1 gives USB port 2.
  EXPECT_EQ(ReadVendorUsbId(), 9);
  EXPECT_EQ(ReadVendorUsbId() % 8 + 1, 2);  // the USB port number
  Connect({});
  // No device gives -1 silently. Two vendor devices give -2 and a message asking for one printer.
  EXPECT_EQ(ReadVendorUsbId(), -1);
  EXPECT_EQ(engine_test::TakeLastMessageBox(), "");
  Connect({{kVendor, 0x1001, 0, "A"}, {kVendor, 0x1000, 1, "B"}});
  EXPECT_EQ(ReadVendorUsbId(), -2);
  EXPECT_EQ(engine_test::TakeLastMessageBox(), "<IDS_ERR_ONEPRINTER>");
}

TEST_F(UsbSupportTest, WrittenIdReachesTheDeviceMachineIniConnects) {
  // The class device is first and the vendor device second, so the written id reaches usb2.bin and
  // usb1.bin is never created.
  Connect({{kVendor, 0x0005, 0, "Class"}, {kVendor, 0x1001, 0, "RKT-50"}});
  ASSERT_TRUE(WriteVendorUsbId(3));
  const std::string expected("\x1bsBE\x55\xaa\x1dI \x02", 10);
  EXPECT_EQ(engine_test::ReadFile(machine_.root() / "usb2.bin"), expected);
  EXPECT_FALSE(std::filesystem::exists(machine_.root() / "usb1.bin"));
  // Ids 0 and 9 are refused, while 1 and 3 are accepted elsewhere in these tests.
  EXPECT_FALSE(WriteVendorUsbId(0));
  EXPECT_FALSE(WriteVendorUsbId(9));
}

TEST_F(UsbSupportTest, MissingLibraryIsReportedByName) {
  Connect({{kVendor, 0x1001, 9, "RKT-50"}});
  // With the libraries removed, each entry point fails with its own text: the read gives -1, the
  // write gives false and the index gives 0.
  std::filesystem::remove(engine_test::NativeHost("C:\\Package\\KvUsbInt.dll"));
  std::filesystem::remove(engine_test::NativeHost("C:\\Package\\UsbScanLib.dll"));
  EXPECT_EQ(ReadVendorUsbId(), -1);
  EXPECT_EQ(engine_test::TakeLastMessageBox(), "Can not load KvUsbInt.dll");
  EXPECT_FALSE(WriteVendorUsbId(1));
  EXPECT_EQ(engine_test::TakeLastMessageBox(), "open function error");
  EXPECT_EQ(FindClassPrinterIndex("RKT-50"), 0);
  EXPECT_EQ(engine_test::TakeLastMessageBox(), "load library failed!");
}

TEST_F(UsbSupportTest, IdWriteWithTheDeviceAbsentFails) {
  // Only a class device is connected, so the write finds no vendor device, reports it and creates
  // no file.
  Connect({{kVendor, 0x0005, 0, "Class only"}});
  EXPECT_FALSE(WriteVendorUsbId(1));
  EXPECT_EQ(engine_test::TakeLastMessageBox(), "Can not find USB device.");
  EXPECT_FALSE(std::filesystem::exists(machine_.root() / "usb1.bin"));
}

TEST_F(UsbSupportTest, ClassPrinterIndexFromTheEnumerationLibrary) {
  struct Case {
    const char* name;
    std::vector<Usb> devices;
    const char* model;
    int index;
  };
  // The index is 0 when the model is absent, when only another model is connected, or when the
  // device uses the vendor driver. Two RKT-60 class devices with the model "RKT-60(U)2" give 2.
  const std::vector<Case> cases = {
      {"no device", {}, "RKT-50", 0},
      {"the model connected", {{kVendor, 0x0005, 0, "RKT-50"}}, "RKT-50", 1},
      {"the model as the second of its kind",
       {{kVendor, 0x0005, 0, "RKT-60"}, {kVendor, 0x0006, 0, "RKT-60"}},
       "RKT-60(U)2",
       2},
      {"another model only", {{kVendor, 0x0005, 0, "RKT-60"}}, "RKT-50", 0},
      {"vendor-driver device is not listed", {{kVendor, 0x1001, 0, "RKT-50"}}, "RKT-50", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(c.devices);
    EXPECT_EQ(FindClassPrinterIndex(c.model), c.index);
  }
}

}  // namespace
