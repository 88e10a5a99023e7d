// vwin prndrvr: lists, adds and deletes printer drivers, with the switches of the platform's prndrvr
// script. A driver is added from files on the Linux side: they are copied into the environment's driver
// folder, then registered with AddPrinterDriver level 3.
#include <filesystem>
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

using namespace spool;

// Usage text shown whenever the switches name none of the four modes: list, add, delete one,
// delete all.
constexpr const char* kUsage =
    "vwin prndrvr -l [-e ENV] | -a -m NAME -h FOLDER --driver FILE --data FILE --config FILE [--help FILE] "
    "[--dependent FILE]... [-e ENV] | -d -m NAME [-e ENV] | -x [-e ENV]";

// Walks a list packed as null-terminated strings that ends at an empty string, so
// "a.dll\0b.dll\0\0" gives {"a.dll", "b.dll"}. A null pointer or an immediately empty list gives
// an empty vector.
std::vector<std::string> split_list(const WCHAR* list) {
  std::vector<std::string> items;
  // Each step skips the item's characters plus its terminator, which lands on the next item or on
  // the final empty string that stops the loop.
  for (const WCHAR* item = list; item && *item; item += std::u16string_view(item).size() + 1)
    items.push_back(narrow(item));
  return items;
}

// Fills list with level 3 driver records. An empty environment is passed as nullptr, so the
// spooler uses the caller's own environment. storage is the buffer the records' string pointers
// point into, so it has to outlive list.
bool drivers(const std::u16string& environment, std::vector<BYTE>& storage, std::vector<DRIVER_INFO_3W>& list) {
  return enumerate<DRIVER_INFO_3W>(
      [&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
        // The const_cast is needed only because the API takes a non-const string pointer; the
        // string is not changed.
        return EnumPrinterDriversW(nullptr, const_cast<WCHAR*>(environment.empty() ? nullptr : environment.c_str()), 3,
                                   buffer, size, needed, returned);
      },
      storage, list);
}

// Prints one block per driver, then a total line that also appears, as 0, when there are no
// drivers. The "Server name" line stays empty because the local server is always queried.
int list(const std::u16string& environment) {
  std::vector<BYTE> storage;
  std::vector<DRIVER_INFO_3W> all;
  if (!drivers(environment, storage, all)) return fail("EnumPrinterDrivers", GetLastError());
  for (const auto& d : all) {
    // The "Driver name" line joins name, version and environment with commas, for example
    // "NAME,3,ENV". The same values are then repeated on their own lines.
    std::cout << "Server name\nDriver name " << narrow(d.pName) << "," << d.cVersion << "," << narrow(d.pEnvironment)
              << "\nVersion " << d.cVersion << "\nEnvironment " << narrow(d.pEnvironment) << "\nMonitor name "
              << narrow(d.pMonitorName) << "\nDriver path " << narrow(d.pDriverPath) << "\nData file "
              << narrow(d.pDataFile) << "\nConfig file " << narrow(d.pConfigFile) << "\nHelp file "
              << narrow(d.pHelpFile) << "\nDependent files";
    // The dependent files go on one line, each preceded by a space; an empty list leaves the line
    // bare.
    for (const auto& file : split_list(d.pDependentFiles)) std::cout << " " << file;
    std::cout << "\n\n";
  }
  std::cout << "Number of drivers enumerated " << all.size() << "\n";
  return 0;
}

// Copies the named files from `folder` into the environment's driver folder.
int stage(const std::u16string& environment, const std::filesystem::path& folder,
          const std::vector<std::string>& files) {
  // sizeof directory is a byte count, which is the unit this call expects for its buffer size.
  WCHAR directory[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, const_cast<WCHAR*>(environment.empty() ? nullptr : environment.c_str()), 1,
                                  reinterpret_cast<LPBYTE>(directory), sizeof directory, &needed))
    return fail("GetPrinterDriverDirectory", GetLastError());
  // The spooler's folder is converted to a host path, because the std::filesystem calls below run
  // on the Linux side. On failure, the error code comes from GetLastError.
  auto target = host_path_unredirected(directory);
  if (!target) return fail("driver folder", GetLastError());
  std::error_code ec;
  // This succeeds without doing anything when the folder already exists.
  std::filesystem::create_directories(*target, ec);
  for (const auto& file : files) {
    // overwrite_existing lets a driver be added again over its old files. The first failed copy
    // stops the loop, and files already copied stay in place. Every copy failure is reported as
    // ERROR_FILE_NOT_FOUND, whatever its cause.
    std::filesystem::copy_file(folder / file, *target / file, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return fail("copying " + (folder / file).string() + ": " + ec.message(), ERROR_FILE_NOT_FOUND);
  }
  return 0;
}

int add(const Switches& s, const std::u16string& environment) {
  auto name = s.value("-m"), folder = s.value("-h"), driver = s.value("--driver"), data = s.value("--data"),
       config = s.value("--config");
  // -m, -h, --driver, --data and --config are all required; if any one is missing, only the usage
  // text is shown.
  if (!name || !folder || !driver || !data || !config) return usage(kUsage);
  // The files are staged in the order driver, data, config, help, then dependents. Staging happens
  // before registration, so AddPrinterDriverW finds the files in the driver folder.
  std::vector<std::string> files = {*driver, *data, *config};
  if (auto help = s.value("--help")) files.push_back(*help);
  const auto dependent = s.values("--dependent");
  files.insert(files.end(), dependent.begin(), dependent.end());
  // A nonzero result from staging ends the command before anything is registered.
  if (int result = stage(environment, *folder, files)) return result;
  std::u16string dependent_list;
  // Builds a list in the format split_list reads: each name followed by a terminator, then one
  // more terminator. For example, {"a", "b"} becomes "a\0b\0\0".
  for (const auto& file : dependent) dependent_list += wide(file) + u'\0';
  dependent_list += u'\0';
  // These named locals keep the wide strings alive until AddPrinterDriverW returns, because info
  // only holds pointers into them.
  const std::u16string wide_name = wide(*name), wide_driver = wide(*driver), wide_data = wide(*data),
                       wide_config = wide(*config), wide_help = wide(s.value("--help").value_or(""));
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = const_cast<WCHAR*>(wide_name.c_str());
  // As in the other calls, an empty -e becomes nullptr, meaning the caller's own environment.
  info.pEnvironment = const_cast<WCHAR*>(environment.empty() ? nullptr : environment.c_str());
  info.pDriverPath = const_cast<WCHAR*>(wide_driver.c_str());
  info.pDataFile = const_cast<WCHAR*>(wide_data.c_str());
  info.pConfigFile = const_cast<WCHAR*>(wide_config.c_str());
  info.pHelpFile = const_cast<WCHAR*>(wide_help.c_str());
  info.pDependentFiles = dependent_list.data();
  // Level 3 matches the DRIVER_INFO_3W passed in info.
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)))
    return fail("AddPrinterDriver " + *name, GetLastError());
  std::cout << "Added printer driver " << *name << "\n";
  return 0;
}

int remove(const std::u16string& name, const std::u16string& environment) {
  // DPD_DELETE_UNUSED_FILES also deletes the driver's files that no other driver uses. The version
  // argument 0 is ignored because DPD_DELETE_SPECIFIC_VERSION is not set.
  if (!DeletePrinterDriverExW(nullptr, const_cast<WCHAR*>(environment.empty() ? nullptr : environment.c_str()),
                              const_cast<WCHAR*>(name.c_str()), DPD_DELETE_UNUSED_FILES, 0))
    return fail("DeletePrinterDriverEx " + narrow(name.c_str()), GetLastError());
  std::cout << "Deleted printer driver " << narrow(name.c_str()) << "\n";
  return 0;
}

// Deletes every driver no printer uses; the ones in use are reported and kept.
int remove_unused(const std::u16string& environment) {
  std::vector<BYTE> storage;
  std::vector<DRIVER_INFO_3W> all;
  if (!drivers(environment, storage, all)) return fail("EnumPrinterDrivers", GetLastError());
  // remove prints a message for each driver deleted and each one refused. Its result is discarded,
  // so this command returns 0 even when some drivers stay in use.
  for (const auto& d : all) remove(d.pName, environment);
  return 0;
}

int prndrvr(Context& context) {
  const Switches s(context.args,
                   {"-m", "-e", "-h", "-v", "-s", "--driver", "--data", "--config", "--help", "--dependent"});
  if (!s.ok()) return usage(kUsage);
  const std::u16string environment = wide(s.value("-e").value_or(""));
  // The first mode present wins, checked in the order -l, -a, -d, -x. A -d without -m falls
  // through to the usage text.
  if (s.has("-l")) return list(environment);
  if (s.has("-a")) return add(s, environment);
  if (s.has("-d") && s.value("-m")) return remove(wide(*s.value("-m")), environment);
  if (s.has("-x")) return remove_unused(environment);
  return usage(kUsage);
}

}  // namespace

VWIN_COMMAND({"prndrvr", "-l | -a -m NAME -h FOLDER --driver F --data F --config F | -d -m NAME | -x  printer drivers",
              prndrvr, true});

}  // namespace vwin::cli
