// Installing the built driver by hand, as the setup program will: the package's driver files copied into
// the driver folder of the machine's architecture, the driver added (level 3), a standard TCP/IP port to
// 127.0.0.1, the printer, and the data file's own paper sizes added to the forms database (as the driver
// does when a printer of it is set up). Running it again updates the files and the driver and keeps the
// port and the printer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vwin::host {

inline constexpr const char16_t* kDriverName = u"Thermal Receipt Printer Wvx3364";
inline constexpr const char16_t* kPrinterName = u"Thermal Receipt Printer Wvx3364";
inline constexpr const char16_t* kPortName = u"IP_127.0.0.1";
inline constexpr const char* kPortAddress = "127.0.0.1";
inline constexpr unsigned kPortNumber = 9100;

// The driver's files: the three main ones, then the dependent files.
inline constexpr const char* kDriverFile = "UNIDRV.DLL";
inline constexpr const char* kDataFile = "Wvx3364.gpd";
inline constexpr const char* kConfigFile = "UNIDRVUI.DLL";
const std::vector<std::string>& dependent_driver_files();

struct InstallReport {
  bool ok = false;
  std::vector<std::string> done;  // what was done, a sentence each
  std::string error;              // why it stopped
};

InstallReport install_driver_by_hand(const std::filesystem::path& package_folder);

}  // namespace vwin::host
