// vwin install-driver: installs the built driver on the machine by hand, until the setup program does it:
// the package's driver files into the driver folder, the driver, a standard TCP/IP port to 127.0.0.1 and
// a printer. Running it again updates the files and the driver and keeps the port and the printer.
//   vwin install-driver [--from DIR]      (DIR: the assembled package's driver folder, by default
//                                          package/driver of the build that vwin belongs to)
#include <filesystem>
#include <iostream>

#include "base/base.h"
#include "command.h"
#include "errhandlingapi.h"
#include "host/install/driver_install.h"
#include "winerror.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

namespace fs = std::filesystem;

fs::path default_package_folder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "package" / "driver";
}

// Installing a driver administers the spooler; a user it refuses must learn so before any file is copied.
bool may_administer_spooler(DWORD& error) {
  PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE server = nullptr;
  if (!OpenPrinterW(nullptr, &server, &administer)) {
    error = GetLastError();
    return false;
  }
  ClosePrinter(server);
  return true;
}

int install_driver(Context& context) {
  fs::path folder = default_package_folder();
  const auto& args = context.args;
  if (args.size() == 2 && args[0] == "--from") {
    folder = args[1];
  } else if (!args.empty()) {
    std::cerr << "usage: vwin install-driver [--from DIR]\n";
    return 2;
  }
  if (DWORD error = 0; !may_administer_spooler(error)) {
    std::cerr << "vwin: install-driver: the spooler refuses to let this user administer it (error " << error
              << (error == ERROR_ACCESS_DENIED ? ", access denied: installing a driver needs an administrator" : "")
              << "); nothing was copied\n";
    return 1;
  }
  const host::InstallReport report = host::install_driver_by_hand(folder);
  for (const auto& line : report.done) std::cout << line << "\n";
  if (!report.ok) {
    std::cerr << "vwin: install-driver: " << report.error << "\n";
    return 1;
  }
  const std::string printer = to_utf8(host::kPrinterName);
  std::cout << "The driver is installed. Open the printer's sheets with\n  vwin properties \"" << printer
            << "\" --preferences --script FILE\n  vwin properties \"" << printer << "\" --device --script FILE\n";
  return 0;
}

}  // namespace

VWIN_COMMAND({"install-driver", "[--from DIR]  install the built driver, a port to 127.0.0.1 and a printer by hand",
              install_driver});

}  // namespace vwin::cli
