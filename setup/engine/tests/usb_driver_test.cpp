// The vendor USB driver: the installed KVPUSB.sys against the package's by their version resources, and
// the package's installer (the stand-in program, run for real) started when the installed one is
// missing or older; the printer-class install's index and parameters.
#include <filesystem>

#include "engine_fixture.h"
#include "pe_writer.h"
#include "shell/started_programs.h"
#include "shellapi.h"
#include "usb_class_install.h"
#include "usb_support.h"
#include "winreg.h"
#include "winuser.h"

namespace {

// Writes a driver image whose file and product versions are both parsed from the version string,
// with a FileVersion string of the same text. The string must parse, because the result is
// dereferenced. Parent folders are created first.
void WriteDriver(const std::string& windowsPath, const char* version) {
  pewrite::ImageSpec spec;
  spec.kind = pewrite::ImageKind::driver;
  pewrite::VersionInfo info;
  info.file_version = *pewrite::parse_version(version);
  info.product_version = info.file_version;
  const std::string text(version);
  // Each char is widened to one UTF-16 unit, which is correct for the digits and dots of a version
  // string.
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
  // This is the installed driver that UsbDriverVersionCheck compares with the package copy.
  static constexpr const char* kInstalled = "C:\\Windows\\System32\\drivers\\KVPUSB.sys";
};

TEST_F(UsbDriverTest, VersionCheckCases) {
  struct Case {
    const char* installed;  // nullptr: no driver installed
    int expected;
  };
  for (const auto& c : {Case{nullptr, -1}, Case{"2.0.0.1", 1}, Case{"2.0.0.3", 0}, Case{"2.1.0.0", 0}}) {
    SCOPED_TRACE(c.installed ? c.installed : "none");
    // Any installed driver is removed first, so one case never sees the previous case's file.
    std::filesystem::remove(engine_test::NativeHost(kInstalled));
    if (c.installed) WriteDriver(kInstalled, c.installed);
    EXPECT_EQ(UsbDriverVersionCheck(), c.expected);
  }
}

TEST_F(UsbDriverTest, OlderDriverIsReplacedByThePackagesInstaller) {
  WriteDriver(kInstalled, "2.0.0.1");
  InstallVendorUsbDriver();
  // The installer is run for real and exits 0. lastrun.txt then holds "2" and CRLF, in the same
  // one-line-per-item shape the class install test reads, and afterwards the installed version
  // matches.
  EXPECT_EQ(vwin::shell::wait_for_started_programs(), std::vector<int>{0});
  EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost("C:\\Package\\USBDRV\\USBDriver_x64\\lastrun.txt")), "2\r\n");
  EXPECT_EQ(UsbDriverVersionCheck(), 0);
}

TEST_F(UsbDriverTest, InstallerRemovesTheDriverWith22) {
  // With no installed driver, the install makes the check return 0 and creates the KVPUSB service
  // key, read through the 64-bit view.
  InstallVendorUsbDriver();
  ASSERT_EQ(vwin::shell::wait_for_started_programs(), std::vector<int>{0});
  ASSERT_EQ(UsbDriverVersionCheck(), 0);
  HKEY service = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\KVPUSB", 0,
                          KEY_READ | KEY_WOW64_64KEY, &service),
            ERROR_SUCCESS);
  RegCloseKey(service);
  const char* folder = "C:\\Package\\USBDRV\\USBDriver_x64";
  // Running the package installer with "22" from its own folder deletes the driver file and the
  // service key, so the check returns -1 again.
  ShellExecuteA(nullptr, "open", "C:\\Package\\USBDRV\\USBDriver_x64\\Install.exe", "22", folder, SW_SHOWNORMAL);
  ASSERT_EQ(vwin::shell::wait_for_started_programs(), std::vector<int>{0});
  EXPECT_EQ(UsbDriverVersionCheck(), -1);
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\KVPUSB", 0,
                          KEY_READ | KEY_WOW64_64KEY, &service),
            ERROR_SUCCESS);
}

// A driver at the package's version makes InstallVendorUsbDriver start no program.
TEST_F(UsbDriverTest, CurrentDriverStartsNoInstaller) {
  WriteDriver(kInstalled, "2.0.0.3");
  InstallVendorUsbDriver();
  EXPECT_TRUE(vwin::shell::wait_for_started_programs().empty());
}

// The parameters start with a space, then 3, the quoted INF path, the quoted hardware id and 0;
// the key is appended only when the last argument is true.
TEST(ClassInstallParameters, EndWithTheKeyWhenTheFlagIsOn) {
  EXPECT_EQ(ClassInstallParameters("C:\\P\\W64\\Setup.inf", "USB\\VID_0FE6&PID_0005", "RKT-50(U)1", true),
            " 3 \"C:\\P\\W64\\Setup.inf\" \"USB\\VID_0FE6&PID_0005\" 0 RKT-50(U)1");
  EXPECT_EQ(ClassInstallParameters("C:\\P\\W32\\Setup.inf", "X", "RKT-50(U)1", false),
            " 3 \"C:\\P\\W32\\Setup.inf\" \"X\" 0");
}

}  // namespace

namespace {

class ClassInstallTest : public vwin::testing::MachineTest {
 protected:
  ClassInstallTest() : MachineTest({"xp", vwin::Arch::x86, 0x0409, vwin::Bitness::b32}) {}
  // On XP x86, the installer, UsbScanLib.dll, the W32 INF and the log viewer are staged. Then one
  // device with id 0FE6/0005 is written into machine.ini, and the machine is reattached; the
  // engine is pointed at the package again after the reattach.
  void SetUp() override {
    engine_test::PointEngineAtPackage();
    const auto folder = engine_test::NativeHost("C:\\Package\\USBDRV\\USBDriver");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(PACKAGE_USB_DIR) / "Install.exe", folder / "Install.exe");
    std::filesystem::copy_file(std::filesystem::path(PACKAGE_USB_DIR) / "UsbScanLib.dll",
                               engine_test::NativeHost("C:\\Package\\UsbScanLib.dll"));
    engine_test::WriteFile(engine_test::NativeHost("C:\\Package\\W32\\Setup.inf"), "[Version]\r\n");
    engine_test::AddPackageFile("ORVADRIVERLOGVIEWER.EXE", "viewer");
    vwin::MachineConfig config = vwin::machine().config();
    config.usb_devices.push_back(
        {"USB\\VID_0FE6&PID_0005&REV_0100", 0x0FE6, 0x0005, 0x0100, "Veltran", "RKT-50", "A1"});
    std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << vwin::format_machine_ini(config);
    machine_.reattach(vwin::Bitness::b32);
    engine_test::PointEngineAtPackage();
  }
  // The hardware-id lookup maps only "RKT-50(U)1" to the device id and returns "ERR" for every
  // other key.
  ClassInstallRequest Request(const char* model) {
    return {model,
            "W32\\Setup.inf",
            [](const std::string& key) { return key == "RKT-50(U)1" ? std::string("USB\\VID_0FE6&PID_0005") : "ERR"; },
            true,
            "ORVADriverlogViewer.exe",
            "0",
            3};
  }
};

TEST_F(ClassInstallTest, InstallerGetsTheInfAndHardwareIdAndInstallsTheInf) {
  ASSERT_TRUE(ClassInstall(Request("RKT-50")));
  EXPECT_EQ(vwin::shell::wait_for_started_programs(), std::vector<int>{0});
  // The installer's log lines match the ClassInstallParameters fields, with the INF path made
  // absolute and the key appended. The INF is installed as oem0.inf, and the viewer is copied
  // under its upper-case package name.
  EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost("C:\\Package\\USBDRV\\USBDriver\\lastrun.txt")),
            "3\r\nC:\\Package\\W32\\Setup.inf\r\nUSB\\VID_0FE6&PID_0005\r\n0\r\nRKT-50(U)1\r\n");
  EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost("C:\\WINDOWS\\inf\\oem0.inf")), "[Version]\r\n");
  EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost("C:\\ORVADriverlog\\ORVADRIVERLOGVIEWER.EXE")), "viewer");
}

TEST_F(ClassInstallTest, MissingPrinterOrHardwareIdStartsNothing) {
  // RKT-60 has no connected device, so the class-printer id error is shown.
  auto request = Request("RKT-60");
  EXPECT_FALSE(ClassInstall(request));
  EXPECT_EQ(engine_test::TakeLastMessageBox(), "<IDS_ERR_CLASSPRINTERIDERROR>");
  request = Request("RKT-50");
  // A lookup that returns "ERR" for every key produces the hardware-id error; in neither case is
  // any program started.
  request.hardwareIdOf = [](const std::string&) { return std::string("ERR"); };
  EXPECT_FALSE(ClassInstall(request));
  EXPECT_EQ(engine_test::TakeLastMessageBox(), "<IDS_ERR_HARDWAREIDNULL>");
  EXPECT_TRUE(vwin::shell::wait_for_started_programs().empty());
}

}  // namespace
