// The vendor USB driver: the installed KVPUSB.sys against the package's by their version resources, and
// the package's installer (the stand-in program, run for real) started when the installed one is
// missing or older; the printer-class install's index and parameters.
#include <filesystem>

#include "engine_fixture.h"
#include "pe_writer.h"
#include "shell/started_programs.h"
#include "usb_class_install.h"
#include "usb_support.h"

namespace {

void WriteDriver(const std::string& windowsPath, const char* version) {
  pewrite::ImageSpec spec;
  spec.kind = pewrite::ImageKind::driver;
  pewrite::VersionInfo info;
  info.file_version = *pewrite::parse_version(version);
  info.product_version = info.file_version;
  const std::string text(version);
  info.strings = {{u"FileVersion", std::u16string(text.begin(), text.end())}};
  spec.version = info;
  const auto host = engine_test::NativeHost(windowsPath);
  std::filesystem::create_directories(host.parent_path());
  std::string error;
  ASSERT_TRUE(pewrite::write_image(host, spec, error)) << error;
}

class UsbDriverTest : public vwin::testing::MachineTest {
 protected:
  UsbDriverTest() : MachineTest({"7", vwin::Arch::x64, 0x0409, vwin::Bitness::b32}) {}
  void SetUp() override {
    engine_test::PointEngineAtPackage();
    const auto folder = engine_test::NativeHost("C:\\Package\\USBDRV\\USBDriver_x64");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(PACKAGE_USB_DIR) / "Install.exe", folder / "Install.exe");
    engine_test::WriteFile(folder / "KVPUSB.INF", "[Version]\r\n");
    WriteDriver("C:\\Package\\USBDRV\\USBDriver_x64\\KVPUSB.sys", "2.0.0.3");
  }
  static constexpr const char* kInstalled = "C:\\Windows\\System32\\drivers\\KVPUSB.sys";
};

TEST_F(UsbDriverTest, VersionCheckCases) {
  struct Case {
    const char* installed;  // nullptr: no driver installed
    int expected;
  };
  for (const auto& c : {Case{nullptr, -1}, Case{"2.0.0.1", 1}, Case{"2.0.0.3", 0}, Case{"2.1.0.0", 0}}) {
    SCOPED_TRACE(c.installed ? c.installed : "none");
    std::filesystem::remove(engine_test::NativeHost(kInstalled));
    if (c.installed) WriteDriver(kInstalled, c.installed);
    EXPECT_EQ(UsbDriverVersionCheck(), c.expected);
  }
}

TEST_F(UsbDriverTest, OlderDriverIsReplacedByThePackagesInstaller) {
  WriteDriver(kInstalled, "2.0.0.1");
  InstallVendorUsbDriver();
  EXPECT_EQ(vwin::shell::wait_for_started_programs(), std::vector<int>{0});
  EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost("C:\\Package\\USBDRV\\USBDriver_x64\\lastrun.txt")), "2\r\n");
  EXPECT_EQ(UsbDriverVersionCheck(), 0);
}

TEST_F(UsbDriverTest, CurrentDriverStartsNoInstaller) {
  WriteDriver(kInstalled, "2.0.0.3");
  InstallVendorUsbDriver();
  EXPECT_TRUE(vwin::shell::wait_for_started_programs().empty());
}

TEST(ClassInstallParameters, EndWithTheKeyWhenTheFlagIsOn) {
  EXPECT_EQ(ClassInstallParameters("C:\\P\\W64\\Setup.inf", "USB\\VID_0FE6&PID_0005", "RKT-50(U)1", true),
            " 3 \"C:\\P\\W64\\Setup.inf\" \"USB\\VID_0FE6&PID_0005\" 0 RKT-50(U)1");
  EXPECT_EQ(ClassInstallParameters("C:\\P\\W32\\Setup.inf", "X", "RKT-50(U)1", false),
            " 3 \"C:\\P\\W32\\Setup.inf\" \"X\" 0");
}

}  // namespace
