/*
 * Maps the fixed set of spooler environments to their names and to the folders under the system's
 * spool directory. Every folder is built from machine().system_dir() at each call, so the paths
 * follow the machine's configuration. The local environment comes from the machine rather than
 * from the table.
 */
#include "spooler/environments.h"

#include "base/base.h"
#include "machine/machine.h"

namespace vwin::spooler {
namespace {

// Names are matched case-insensitively by find_environment. The directory gives the folder under
// spool\DRIVERS and spool\prtprocs.
const Environment kEnvironments[] = {
    {u"Windows x64", u"x64"},
    {u"Windows NT x86", u"w32x86"},
    {u"Windows 4.0", u"win40"},
};

std::u16string spool() {
  return machine().system_dir() + u"\\spool";
}

}  // namespace

std::optional<Environment> find_environment(const WCHAR* name) {
  // A null or empty name means the local environment.
  if (!name || !*name) return local_environment();
  for (const auto& environment : kEnvironments)
    if (iequals(environment.name, wview(name))) return environment;
  return std::nullopt;
}

Environment local_environment() {
  return {machine().native_environment(), machine().native_environment_dir()};
}

// Compares the environment name only, case-insensitively.
bool is_local(const Environment& environment) {
  return iequals(environment.name, machine().native_environment());
}

std::u16string driver_directory(const Environment& environment) {
  return spool() + u"\\DRIVERS\\" + environment.directory;
}

std::u16string driver_version_directory(const Environment& environment) {
  // win40 keeps its files in subfolder 0 and every other environment in subfolder 3;
  // install_driver records the same numbers as the driver version.
  return driver_directory(environment) + (environment.directory == u"win40" ? u"\\0" : u"\\3");
}

std::u16string processor_directory(const Environment& environment) {
  return spool() + u"\\prtprocs\\" + environment.directory;
}

std::u16string spool_directory() {
  return spool() + u"\\PRINTERS";
}

}  // namespace vwin::spooler
