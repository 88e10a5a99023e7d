/*
 * Installs the driver package step by step. `install_driver_by_hand` runs `copy_files`,
 * `add_driver`, `add_port`, `add_printer`, `add_forms` and `copy_log_viewer` joined by `&&`, so
 * the first failing step ends the run. Each step either adds a sentence to `report.done` or sets
 * `report.error`. The order matters: `add_driver` names files that `copy_files` placed in the
 * driver folder, and the printer needs both the driver and the port. `add_forms` opens the printer
 * by its name and reads the data file path the spooler recorded for its driver.
 */
#include "host/install/driver_install.h"

#include <optional>

#include "base/base.h"
#include "errhandlingapi.h"
#include "host/driver/gpd_reader.h"
#include "host/driver/printer_driver.h"
#include "host/install/driver_forms.h"
#include "machine/machine.h"
#include "sysinfoapi.h"
#include "winspool.h"

namespace vwin::host {
namespace {

std::string error_text(const std::string& what, DWORD error) {
  return what + " failed (error " + std::to_string(error) + ")";
}

std::vector<std::string> all_files() {
  // The three main files come first, then the dependent files in their listed order.
  std::vector<std::string> files{kDriverFile, kDataFile, kConfigFile};
  const auto& dependent = dependent_driver_files();
  files.insert(files.end(), dependent.begin(), dependent.end());
  return files;
}

std::optional<std::u16string> driver_directory() {
  WCHAR directory[MAX_PATH]{};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof directory, &needed))
    return std::nullopt;
  return std::u16string(directory);
}

bool copy_files(const std::filesystem::path& from, InstallReport& report) {
  for (const auto& file : all_files()) {
    // Every file is checked before any is copied, so a missing file leaves the driver folder as it
    // was.
    if (!std::filesystem::is_regular_file(from / file)) {
      report.error = "the package folder " + from.string() + " has no " + file;
      return false;
    }
  }
  const auto directory = driver_directory();
  // Copying goes through the host path of the Windows directory. A directory with no such path
  // ends the step here, the same as a failed call.
  const auto target = directory ? host_path_unredirected(*directory) : std::nullopt;
  if (!target) {
    report.error = error_text("GetPrinterDriverDirectory", GetLastError());
    return false;
  }
  std::error_code ec;
  // An error from creating the folder is not reported here; it surfaces through `copy_file` below.
  std::filesystem::create_directories(*target, ec);
  for (const auto& file : all_files()) {
    std::filesystem::copy_file(from / file, *target / file, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      report.error = "copying " + file + " failed: " + ec.message();
      return false;
    }
  }
  // The message names the Windows-side directory, not the host path the files were written to.
  report.done.push_back("Copied " + std::to_string(all_files().size()) + " driver files from " + from.string() +
                        " into " + to_utf8(*directory) + ".");
  return true;
}

bool driver_installed() {
  DWORD needed = 0, returned = 0;
  // This first call only sizes the buffer. If no drivers are installed, `needed` stays 0 and the
  // result is false.
  EnumPrinterDriversW(nullptr, nullptr, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed, 0);
  if (!needed || !EnumPrinterDriversW(nullptr, nullptr, 1, buffer.data(), needed, &needed, &returned)) return false;
  const auto* drivers = reinterpret_cast<const DRIVER_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i)
    if (iequals(wview(drivers[i].pName), kDriverName)) return true;
  return false;
}

bool add_driver(InstallReport& report) {
  const bool existed = driver_installed();
  std::u16string dependent;
  // Builds a list of strings for the spooler: each name ends with a NUL, and one more NUL ends the
  // list.
  for (const auto& file : dependent_driver_files()) dependent += to_utf16(file) + u'\0';
  dependent += u'\0';
  // Local copies are made because `DRIVER_INFO_3W` takes non-const pointers; they must outlive the
  // `AddPrinterDriverW` call.
  std::u16string name = kDriverName, driver = to_utf16(kDriverFile), data = to_utf16(kDataFile),
                 config = to_utf16(kConfigFile);
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = name.data();
  info.pDriverPath = driver.data();
  info.pDataFile = data.data();
  info.pConfigFile = config.data();
  info.pDependentFiles = dependent.data();
  // Plain file names are passed, so the spooler resolves them against the driver folder that
  // `copy_files` filled.
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) {
    report.error = error_text("AddPrinterDriver", GetLastError());
    return false;
  }
  report.done.push_back((existed ? "Updated the driver \"" : "Added the driver \"") + to_utf8(kDriverName) + "\".");
  return true;
}

bool add_port(InstallReport& report) {
  PORT_DATA_1 data{};
  // Each copy stops one character short of the field, so the zero-filled struct keeps a
  // terminating NUL.
  std::u16string(kPortName).copy(data.sztPortName, MAX_PORTNAME_LEN - 1);
  data.dwVersion = 1;
  data.dwProtocol = PROTOCOL_RAWTCP_TYPE;
  data.cbSize = sizeof data;
  to_utf16(kPortAddress).copy(data.sztHostAddress, MAX_NETWORKNAME_LEN - 1);
  std::u16string(u"public").copy(data.sztSNMPCommunity, MAX_SNMP_COMMUNITY_STR_LEN - 1);
  data.dwPortNumber = kPortNumber;
  PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE xcv = nullptr;
  // The `,XcvMonitor` name opens the Standard TCP/IP Port monitor's configuration interface; the
  // server administer access is what lets `AddPort` run.
  if (!OpenPrinterW(const_cast<WCHAR*>(u",XcvMonitor Standard TCP/IP Port"), &xcv, &administer)) {
    report.error = error_text("OpenPrinter of the Standard TCP/IP Port monitor", GetLastError());
    return false;
  }
  BYTE output[64];
  DWORD needed = 0, status = 0;
  const BOOL called =
      XcvDataW(xcv, u"AddPort", reinterpret_cast<PBYTE>(&data), sizeof data, output, sizeof output, &needed, &status);
  // When the call itself succeeds, the port monitor's own result is in `status`; only a failed
  // call leaves its reason in the last error.
  const DWORD error = called ? status : GetLastError();
  // The handle is closed before the messages are built, because the outcome is already held in
  // `error`.
  ClosePrinter(xcv);
  const std::string port = to_utf8(kPortName) + " (" + kPortAddress + ":" + std::to_string(kPortNumber) + ")";
  // An existing port counts as success, so a second run keeps the port and goes on.
  if (error == ERROR_ALREADY_EXISTS) {
    report.done.push_back("The port " + port + " was there already.");
    return true;
  }
  if (error != ERROR_SUCCESS) {
    report.error = error_text("AddPort " + to_utf8(kPortName), error);
    return false;
  }
  report.done.push_back("Created the standard TCP/IP port " + port + ".");
  return true;
}

bool add_printer(InstallReport& report) {
  std::u16string name = kPrinterName, driver = kDriverName, port = kPortName, processor = u"winprint";
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pDriverName = driver.data();
  info.pPortName = port.data();
  info.pPrintProcessor = processor.data();
  // `winprint` is named as the print processor. All other printer fields stay zero for the spooler
  // to fill in.
  HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (printer) {
    ClosePrinter(printer);
    report.done.push_back("Added the printer \"" + to_utf8(kPrinterName) + "\" on " + to_utf8(kPortName) + ".");
    return true;
  }
  // An existing printer is left as it is and counts as success; its settings are not updated.
  if (GetLastError() == ERROR_PRINTER_ALREADY_EXISTS) {
    report.done.push_back("The printer \"" + to_utf8(kPrinterName) + "\" was there already.");
    return true;
  }
  report.error = error_text("AddPrinter", GetLastError());
  return false;
}

bool add_forms(InstallReport& report) {
  // The printer is opened by name, and its driver's data file is read back from the spooler. That
  // means the copy installed in the driver folder is the one parsed.
  auto printer = PrinterHandle::open(kPrinterName, PRINTER_ALL_ACCESS);
  if (!printer) {
    report.error = error_text("OpenPrinter", GetLastError());
    return false;
  }
  const auto found = read_printer_driver(printer->get());
  // When the driver record could not be read, an empty `GpdResult` stands in, and the error
  // reported is the one from `read_printer_driver`.
  const GpdResult gpd = found.driver ? read_gpd_file(found.driver->data_file) : GpdResult{};
  if (!gpd.document) {
    report.error = found.driver ? to_utf8(found.driver->data_file) + ": " + gpd.error : found.error;
    return false;
  }
  const FormsAdded added = add_driver_forms(printer->get(), *gpd.document);
  if (!added.error.empty()) {
    report.error = added.error;
    return false;
  }
  if (!added.names.empty()) {
    std::string names;
    for (const auto& form : added.names) names += (names.empty() ? "" : ", ") + to_utf8(form);
    report.done.push_back("Added the driver's paper sizes to the forms: " + names + ".");
  }
  return true;
}

}  // namespace

const std::vector<std::string>& dependent_driver_files() {
  // These names become the driver's dependent files in this order, and `copy_files` requires every
  // one of them in the package folder.
  static const std::vector<std::string> files = {
      "Wvx3364UI.dll",   "Wvx3364.ini",     "Wvx3364.dll",     "Wvx3364res.dll", "LANGUAGE_ThermalWvx3364.dat",
      "ENG_Wvx3364.res", "CHN_Wvx3364.res", "CHF_Wvx3364.res", "PT_Wvx3364.res", "UNIRES.DLL",
      "STDNAMES.GPD",    "TTFSUB.GPD",
  };
  return files;
}

namespace {

constexpr char kLogViewerFile[] = "ORVADriverlogViewer.exe";

// The package's log viewer goes where the Main page starts it: the system drive's ORVADriverlog folder.
bool copy_log_viewer(const std::filesystem::path& package_folder, InstallReport& report) {
  // The viewer is looked for in a `logviewer` folder next to the package folder, not inside it.
  const std::filesystem::path viewer = package_folder.parent_path() / "logviewer" / kLogViewerFile;
  // A package without the viewer ends the install successfully, with no sentence added for this
  // step.
  if (!std::filesystem::is_regular_file(viewer)) return true;  // a package without the viewer
  WCHAR system[MAX_PATH]{};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  // Fewer than 3 characters cannot hold a drive root. A result of `MAX_PATH` or more means the
  // buffer was too small, because the call then returns the size it needs.
  if (length < 3 || length >= MAX_PATH) {
    report.error = error_text("GetSystemDirectory", GetLastError());
    return false;
  }
  // The first three characters are the drive root; `C:\Windows\system32` gives `C:\ORVADriverlog`.
  const std::u16string folder = std::u16string(system, 3) + u"ORVADriverlog";
  const auto target = host_path_unredirected(folder);
  std::error_code ec;
  if (target) std::filesystem::create_directories(*target, ec);
  if (target && !ec)
    std::filesystem::copy_file(viewer, *target / kLogViewerFile, std::filesystem::copy_options::overwrite_existing, ec);
  if (!target || ec) {
    report.error = "copying the log viewer failed" + (ec ? ": " + ec.message() : std::string());
    return false;
  }
  report.done.push_back("Copied the log viewer to " + to_utf8(folder) + "\\" + kLogViewerFile + ".");
  return true;
}

}  // namespace

InstallReport install_driver_by_hand(const std::filesystem::path& package_folder) {
  // When a step fails, `ok` is false and `done` still lists the steps finished before it.
  InstallReport report;
  report.ok = copy_files(package_folder, report) && add_driver(report) && add_port(report) && add_printer(report) &&
              add_forms(report) && copy_log_viewer(package_folder, report);
  return report;
}

}  // namespace vwin::host
