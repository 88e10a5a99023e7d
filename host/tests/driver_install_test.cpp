// Installing the driver by hand from a package folder: what is done and said the first time and the
// second, what the spooler then holds, and a package that lacks a file.
#include "host/install/driver_install.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/base.h"
#include "host/driver/printer_driver.h"
#include "host/install/driver_forms.h"
#include "host/items/spooler_forms.h"
#include "host_test_support.h"
#include "winspool.h"

namespace vwin::host::testing {
namespace {

// Each test builds its package folder beside the machine's root, outside the machine, and installs
// from it with install_driver_by_hand.
class DriverInstallTest : public HostTest {
 protected:
  DriverInstallTest() : package_(machine_.root().parent_path() / "package") {
    std::filesystem::create_directories(package_);
    // Each dependent file gets different text, so copies can be told apart; the driver, config and
    // data files follow, and the data file holds the test GPD whose paper sizes become forms.
    for (const auto& file : dependent_driver_files()) write(file, "stand-in of " + file);
    for (const char* file : {kDriverFile, kConfigFile}) write(file, "stand-in");
    write(kDataFile, kTestGpd);
    // The package's ini names the plug-in and rendering DLLs under its [OEMFiles] section.
    write("Wvx3364.ini", "[OEMFiles]\r\nOEMConfigFile1=Wvx3364UI.dll\r\nOEMDriverFile1=Wvx3364.dll\r\n");
  }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(package_ / name, std::ios::binary) << bytes;
  }

  std::filesystem::path package_;
};

// The second install over the same package copies the files again and updates the driver. It finds
// the port and the printer already present and adds no forms line, since the 80 x 297 mm form
// exists. So it reports four lines to the first run's five.
TEST_F(DriverInstallTest, InstallsTheDriverAPortAndAPrinterThenKeepsThemTheSecondTime) {
  const InstallReport first = install_driver_by_hand(package_);
  ASSERT_TRUE(first.ok) << first.error;
  const std::vector<std::string> first_lines = {
      "Copied 15 driver files from " + package_.string() + " into C:\\Windows\\System32\\spool\\DRIVERS\\x64.",
      "Added the driver \"Thermal Receipt Printer Wvx3364\".",
      "Created the standard TCP/IP port IP_127.0.0.1 (127.0.0.1:9100).",
      "Added the printer \"Thermal Receipt Printer Wvx3364\" on IP_127.0.0.1.",
      "Added the driver's paper sizes to the forms: 80 x 297 mm.",
  };
  EXPECT_EQ(first.done, first_lines);

  const InstallReport second = install_driver_by_hand(package_);
  ASSERT_TRUE(second.ok) << second.error;
  const std::vector<std::string> second_lines = {
      first_lines[0],
      "Updated the driver \"Thermal Receipt Printer Wvx3364\".",
      "The port IP_127.0.0.1 (127.0.0.1:9100) was there already.",
      "The printer \"Thermal Receipt Printer Wvx3364\" was there already.",
  };
  EXPECT_EQ(second.done, second_lines);
}

TEST_F(DriverInstallTest, TheSpoolerHoldsThePrinterOfTheDriverWithItsFiles) {
  ASSERT_TRUE(install_driver_by_hand(package_).ok);
  auto printer = PrinterHandle::open(kPrinterName, PRINTER_ACCESS_USE);
  ASSERT_TRUE(printer);
  const PrinterDriverResult found = read_printer_driver(printer->get());
  ASSERT_TRUE(found.driver) << found.error;
  const PrinterDriver& driver = *found.driver;
  EXPECT_EQ(driver.driver, kDriverName);
  EXPECT_EQ(driver.port, kPortName);
  const std::u16string folder = u"C:\\Windows\\System32\\spool\\DRIVERS\\x64\\3\\";
  // Paths are compared without case. The folder is the version 3 subfolder of the x64 driver
  // folder.
  EXPECT_TRUE(iequals(driver.driver_file, folder + u"UNIDRV.DLL")) << to_utf8(driver.driver_file);
  EXPECT_TRUE(iequals(driver.data_file, folder + u"Wvx3364.gpd")) << to_utf8(driver.data_file);
  EXPECT_TRUE(iequals(driver.config_file, folder + u"UNIDRVUI.DLL")) << to_utf8(driver.config_file);
  ASSERT_EQ(driver.dependent_files.size(), dependent_driver_files().size());
  // The dependent files come back in the package's order, each under the same folder, and each is
  // on disk there.
  for (std::size_t i = 0; i < driver.dependent_files.size(); ++i)
    EXPECT_TRUE(iequals(driver.dependent_files[i], folder + to_utf16(dependent_driver_files()[i])));
  for (const auto& file : dependent_driver_files())
    EXPECT_TRUE(std::filesystem::exists(driver_folder() / "3" / file)) << file;
  // Form sizes are in thousandths of a millimetre: 640 dots / 203 dpi × 25.4 = 80.078 mm gives
  // 80078, and 2376 / 203 × 25.4 ≈ 297.292 mm gives 297292.
  bool has_roll_form = false;
  for (const FormInfo& form : spooler_forms(printer->get()))
    if (form.name == u"80 x 297 mm") has_roll_form = form.size.cx == 80078 && form.size.cy == 297292;
  EXPECT_TRUE(has_roll_form) << "640 x 2376 dots at 203 dots per inch";
}

TEST_F(DriverInstallTest, ThePackagesLogViewerGoesToTheSystemDrivesLogFolder) {
  // The log viewer comes from a logviewer folder beside the package folder. It is made
  // owner-executable so the test can check that the executable bit survives the copy.
  const std::filesystem::path viewer_source = package_.parent_path() / "logviewer" / "ORVADriverlogViewer.exe";
  std::filesystem::create_directories(viewer_source.parent_path());
  std::ofstream(viewer_source) << "#!/bin/sh\n";
  std::filesystem::permissions(viewer_source, std::filesystem::perms::owner_all);
  const InstallReport report = install_driver_by_hand(package_);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.done.back(), "Copied the log viewer to C:\\ORVADriverlog\\ORVADriverlogViewer.exe.");
  const std::filesystem::path installed = machine_.host(u"C:\\ORVADriverlog\\ORVADriverlogViewer.exe");
  ASSERT_TRUE(std::filesystem::is_regular_file(installed));
  EXPECT_NE(std::filesystem::status(installed).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none)
      << "it stays a program";
}

// Removing the config DLL must stop the install before any step: there are no report lines and no
// printer.
TEST_F(DriverInstallTest, APackageThatLacksAFileInstallsNothing) {
  std::filesystem::remove(package_ / "Wvx3364UI.dll");
  const InstallReport report = install_driver_by_hand(package_);
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.error, "the package folder " + package_.string() + " has no Wvx3364UI.dll");
  EXPECT_TRUE(report.done.empty());
  EXPECT_FALSE(PrinterHandle::open(kPrinterName, PRINTER_ACCESS_USE));
}

// A value parses only as PAIR(a, b) with both numbers inside the parentheses; spaces around the
// tokens are allowed, and a zero first value is refused.
TEST_F(DriverInstallTest, PairsOfTheDataFile) {
  struct Case {
    const char* value;
    bool ok;
    long first, second;
  };
  const Case cases[] = {
      {"PAIR(203, 203)", true, 203, 203},
      {" PAIR ( 640 ,2376 ) ", true, 640, 2376},
      {"PAIR(0, 10)", false, 0, 0},
      {"PAIR(5)", false, 0, 0},
      {"(5, 6)", false, 0, 0},
      {"PAIR(5, 6", false, 0, 0},
  };
  for (const Case& test : cases) {
    long first = 0, second = 0;
    const bool parsed = parse_pair(test.value, first, second);
    EXPECT_EQ(parsed, test.ok) << test.value;
    // On failure, what parse_pair left in the outputs is not checked; the expected side is then
    // compared as (0, 0).
    EXPECT_EQ(parsed ? std::make_pair(first, second) : std::make_pair(0L, 0L), std::make_pair(test.first, test.second))
        << test.value;
  }
}

}  // namespace
}  // namespace vwin::host::testing
