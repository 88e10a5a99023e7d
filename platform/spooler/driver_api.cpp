// AddPrinterDriver, GetPrinterDriver, EnumPrinterDrivers, DeletePrinterDriver(Ex) and
// GetPrinterDriverDirectory, A and W.
#include "base/base.h"
#include "spooler/driver_install.h"
#include "spooler/info_packer.h"
#include "spooler/info_types.h"
#include "spooler/printer_handles.h"
#include "spooler/printers.h"
#include "spooler/spooler_call.h"
#include "spooler/wide_input.h"

namespace vwin::spooler {
namespace {

// The environment travels with each driver because the packed paths and the environment name come
// from it.
struct EnvironmentDriver {
  Environment environment;
  DriverRecord driver;
};

// Maps each file name to its full path in the environment's driver directory and keeps the order.
std::vector<std::u16string> full_paths(const Environment& environment, const std::vector<std::u16string>& files) {
  std::vector<std::u16string> paths;
  for (const auto& file : files) paths.push_back(driver_file_path(environment, file));
  return paths;
}

template <typename Info, typename Char>
void fill_driver(Info& out, InfoPacker<Char>& packer, const EnvironmentDriver& entry) {
  const Environment& env = entry.environment;
  const DriverRecord& d = entry.driver;
  out.pName = packer.text(d.name);
  if constexpr (requires { out.cVersion; }) {
    out.cVersion = d.version;
    out.pEnvironment = packer.text(env.name);
    out.pDriverPath = packer.text(driver_file_path(env, d.driver_file));
    out.pDataFile = packer.text(driver_file_path(env, d.data_file));
    out.pConfigFile = packer.text(driver_file_path(env, d.config_file));
  }
  if constexpr (requires { out.pHelpFile; }) {
    // An empty help file packs as a null pointer, not as a path built from an empty name.
    out.pHelpFile = d.help_file.empty() ? nullptr : packer.text(driver_file_path(env, d.help_file));
    out.pDependentFiles = packer.texts(full_paths(env, d.dependent_files));
    out.pMonitorName = packer.text_or_null(d.monitor);
    out.pDefaultDataType = packer.text_or_null(d.default_datatype);
  }
}

template <typename Char, typename Info>
DWORD pack_drivers_as(const std::vector<EnvironmentDriver>& drivers, LPBYTE buffer, DWORD size, LPDWORD needed,
                      LPDWORD returned) {
  auto fill = [&](InfoPacker<Char>& packer) {
    Info* records = packer.template records<Info>(drivers.size());
    for (std::size_t i = 0; i < drivers.size(); ++i) fill_driver(records[i], packer, drivers[i]);
  };
  // A null `returned` means a single record from GetPrinterDriver; otherwise the records are
  // counted as an enumeration. The same fill lambda serves both paths.
  if (!returned) return pack_info<Char>(buffer, size, needed, fill);
  return pack_enumeration<Char>(buffer, size, needed, returned, drivers.size(), fill);
}

// One record (returned null) or an enumeration, at level 1, 2 or 3.
template <typename Char>
DWORD pack_drivers(DWORD level, const std::vector<EnvironmentDriver>& drivers, LPBYTE buffer, DWORD size,
                   LPDWORD needed, LPDWORD returned) {
  using T = InfoTypes<Char>;
  // Any level other than 1, 2 or 3, for example 4, gets ERROR_INVALID_LEVEL before anything is
  // packed.
  switch (level) {
    case 1:
      return pack_drivers_as<Char, typename T::DriverInfo1>(drivers, buffer, size, needed, returned);
    case 2:
      return pack_drivers_as<Char, typename T::DriverInfo2>(drivers, buffer, size, needed, returned);
    case 3:
      return pack_drivers_as<Char, typename T::DriverInfo3>(drivers, buffer, size, needed, returned);
    default:
      return ERROR_INVALID_LEVEL;
  }
}

DWORD add_driver(const WCHAR* server, DWORD level, const BYTE* info) {
  // The checks run in this order, so a bad server is reported before a bad level or a missing
  // structure. Level 1 is refused because it carries no file names.
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  if (level != 2 && level != 3) return ERROR_INVALID_LEVEL;
  if (!info) return ERROR_INVALID_PARAMETER;
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  const auto* request = reinterpret_cast<const DRIVER_INFO_3W*>(info);  // level 2 is its first part
  auto environment = find_environment(request->pEnvironment);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  // A "win40" environment needs cVersion 0 and every other environment needs 3. For example,
  // Windows x64 with cVersion 2 gets ERROR_INVALID_PARAMETER.
  if (request->cVersion != (environment->directory == u"win40" ? 0u : 3u)) return ERROR_INVALID_PARAMETER;
  DriverRecord driver;
  driver.name = text_of(request->pName);
  driver.driver_file = text_of(request->pDriverPath);
  driver.data_file = text_of(request->pDataFile);
  driver.config_file = text_of(request->pConfigFile);
  // The level-3 fields are read only for level 3, since a level-2 structure ends before them.
  if (level == 3) {
    driver.help_file = text_of(request->pHelpFile);
    // split_list turns pDependentFiles into separate file names.
    driver.dependent_files = split_list(request->pDependentFiles);
    driver.monitor = text_of(request->pMonitorName);
    driver.default_datatype = text_of(request->pDefaultDataType);
  }
  return install_driver(*environment, std::move(driver));
}

DRIVER_INFO_3W wide_driver_info(DWORD level, const BYTE* info, WideStrings& strings) {
  DRIVER_INFO_3W wide{};
  // A null structure or an unsupported level gives a zeroed structure. add_driver then rejects the
  // call from the level or from the null pointer it receives.
  if (!info || (level != 2 && level != 3)) return wide;
  const auto* ansi = reinterpret_cast<const DRIVER_INFO_3A*>(info);
  wide.cVersion = ansi->cVersion;
  // `strings` owns every converted text, so it must outlive the add_driver call that reads these
  // pointers.
  wide.pName = strings.add(ansi->pName);
  wide.pEnvironment = strings.add(ansi->pEnvironment);
  wide.pDriverPath = strings.add(ansi->pDriverPath);
  wide.pDataFile = strings.add(ansi->pDataFile);
  wide.pConfigFile = strings.add(ansi->pConfigFile);
  if (level == 3) {
    wide.pHelpFile = strings.add(ansi->pHelpFile);
    // add_list converts the dependent-files list.
    wide.pDependentFiles = strings.add_list(ansi->pDependentFiles);
    wide.pMonitorName = strings.add(ansi->pMonitorName);
    wide.pDefaultDataType = strings.add(ansi->pDefaultDataType);
  }
  return wide;
}

template <typename Char>
DWORD get_driver(HANDLE handle, const WCHAR* environment_name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  std::shared_ptr<PrinterHandle> printer_object;
  // The handle is resolved first, so an invalid handle is reported before a bad environment or
  // level.
  if (DWORD error = printer_handle(handle, printer_object); error != ERROR_SUCCESS) return error;
  auto environment = find_environment(environment_name);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  if (level < 1 || level > 3) return ERROR_INVALID_LEVEL;
  // The printer is looked up again by the handle's name; a printer that no longer exists gives
  // ERROR_INVALID_PRINTER_NAME.
  auto printer = find_printer(printer_object->name());
  if (!printer) return ERROR_INVALID_PRINTER_NAME;
  // The driver is searched in the requested environment. If that environment lacks the printer's
  // driver, the call gets ERROR_UNKNOWN_PRINTER_DRIVER.
  auto driver = find_driver(*environment, printer->driver);
  if (!driver) return ERROR_UNKNOWN_PRINTER_DRIVER;
  // A one-element list with a null `returned` selects the single-record packing.
  return pack_drivers<Char>(level, {{*environment, *driver}}, buffer, size, needed, nullptr);
}

template <typename Char>
DWORD enum_drivers(const WCHAR* server, const WCHAR* environment_name, DWORD level, LPBYTE buffer, DWORD size,
                   LPDWORD needed, LPDWORD returned) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  std::vector<Environment> environments;
  // "all", in any case, expands to three environments in this fixed order. A null or unknown name
  // falls to find_environment, and unknown names get ERROR_INVALID_ENVIRONMENT.
  if (environment_name && iequals(wview(environment_name), u"all")) {
    for (const WCHAR* name : {u"Windows x64", u"Windows NT x86", u"Windows 4.0"})
      environments.push_back(*find_environment(name));
  } else if (auto environment = find_environment(environment_name)) {
    environments.push_back(*environment);
  } else {
    return ERROR_INVALID_ENVIRONMENT;
  }
  std::vector<EnvironmentDriver> drivers;
  // Drivers are grouped by environment in the order the environments were listed.
  for (const auto& environment : environments)
    for (auto& driver : list_drivers(environment)) drivers.push_back({environment, std::move(driver)});
  // A null count pointer is refused here, which also guarantees that pack_drivers takes the
  // enumeration path.
  if (!returned) return RPC_X_NULL_REF_POINTER;
  return pack_drivers<Char>(level, drivers, buffer, size, needed, returned);
}

DWORD delete_driver(const WCHAR* server, const WCHAR* environment_name, const WCHAR* name, DWORD flags, DWORD version) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  // Only administrators pass this point, and that check runs before the environment or flags are
  // examined.
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  auto environment = find_environment(environment_name);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  // Any bit outside the three DPD flags makes the call invalid.
  if (flags & ~(DPD_DELETE_UNUSED_FILES | DPD_DELETE_SPECIFIC_VERSION | DPD_DELETE_ALL_FILES))
    return ERROR_INVALID_PARAMETER;
  return uninstall_driver(*environment, wview(name), flags, version);
}

template <typename Char>
DWORD driver_directory_of(const WCHAR* server, const WCHAR* environment_name, DWORD level, LPBYTE buffer, DWORD size,
                          LPDWORD needed) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  auto environment = find_environment(environment_name);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  if (level != 1) return ERROR_INVALID_LEVEL;
  const std::u16string directory = driver_directory(*environment);
  // Level 1 packs only the directory text, with no record structure around it.
  return pack_info<Char>(buffer, size, needed, [&](InfoPacker<Char>& packer) { packer.text(directory); });
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

BOOL WINAPI AddPrinterDriverA(LPSTR pName, DWORD Level, LPBYTE pDriverInfo) {
  WideStrings strings;
  // The server name and the driver structure are both converted. add_driver checks the converted
  // server name.
  const WCHAR* server = strings.add(pName);
  DRIVER_INFO_3W wide = wide_driver_info(Level, pDriverInfo, strings);
  // A null pDriverInfo stays null, so add_driver reports the missing structure rather than reading
  // the zeroed copy.
  return run_call([&] { return add_driver(server, Level, pDriverInfo ? reinterpret_cast<BYTE*>(&wide) : nullptr); });
}

BOOL WINAPI AddPrinterDriverW(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo) {
  return run_call([&] { return add_driver(pName, Level, pDriverInfo); });
}

BOOL WINAPI GetPrinterDriverA(HANDLE hPrinter, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                              LPDWORD pcbNeeded) {
  const WideArg environment(pEnvironment);
  // Only the environment is converted. Packing with char still returns ANSI strings.
  return run_call([&] { return get_driver<char>(hPrinter, environment.get(), Level, pDriverInfo, cbBuf, pcbNeeded); });
}

BOOL WINAPI GetPrinterDriverW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                              LPDWORD pcbNeeded) {
  return run_call([&] { return get_driver<WCHAR>(hPrinter, pEnvironment, Level, pDriverInfo, cbBuf, pcbNeeded); });
}

BOOL WINAPI EnumPrinterDriversA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                                LPDWORD pcbNeeded, LPDWORD pcReturned) {
  const WideArg server(pName), environment(pEnvironment);
  return run_call([&] {
    // Both names are converted. The char packing returns ANSI records, while needed and returned
    // keep their meaning.
    return enum_drivers<char>(server.get(), environment.get(), Level, pDriverInfo, cbBuf, pcbNeeded, pcReturned);
  });
}

BOOL WINAPI EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                                LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return run_call(
      [&] { return enum_drivers<WCHAR>(pName, pEnvironment, Level, pDriverInfo, cbBuf, pcbNeeded, pcReturned); });
}

BOOL WINAPI DeletePrinterDriverA(LPSTR pName, LPSTR pEnvironment, LPSTR pDriverName) {
  const WideArg server(pName), environment(pEnvironment), driver(pDriverName);
  // The plain form is DeletePrinterDriverEx with no flags and version 0.
  return run_call([&] { return delete_driver(server.get(), environment.get(), driver.get(), 0, 0); });
}

BOOL WINAPI DeletePrinterDriverW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName) {
  return run_call([&] { return delete_driver(pName, pEnvironment, pDriverName, 0, 0); });
}

BOOL WINAPI DeletePrinterDriverExA(LPSTR pName, LPSTR pEnvironment, LPSTR pDriverName, DWORD dwDeleteFlag,
                                   DWORD dwVersionFlag) {
  const WideArg server(pName), environment(pEnvironment), driver(pDriverName);
  // The flags and version pass through unchanged, and delete_driver validates them.
  return run_call(
      [&] { return delete_driver(server.get(), environment.get(), driver.get(), dwDeleteFlag, dwVersionFlag); });
}

BOOL WINAPI DeletePrinterDriverExW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName, DWORD dwDeleteFlag,
                                   DWORD dwVersionFlag) {
  return run_call([&] { return delete_driver(pName, pEnvironment, pDriverName, dwDeleteFlag, dwVersionFlag); });
}

BOOL WINAPI GetPrinterDriverDirectoryA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory,
                                       DWORD cbBuf, LPDWORD pcbNeeded) {
  const WideArg server(pName), environment(pEnvironment);
  return run_call([&] {
    // Only the server and environment names are converted. The directory is packed as ANSI text.
    return driver_directory_of<char>(server.get(), environment.get(), Level, pDriverDirectory, cbBuf, pcbNeeded);
  });
}

BOOL WINAPI GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory,
                                       DWORD cbBuf, LPDWORD pcbNeeded) {
  return run_call(
      [&] { return driver_directory_of<WCHAR>(pName, pEnvironment, Level, pDriverDirectory, cbBuf, pcbNeeded); });
}

}  // extern "C"
