/*
 * Keeps printer driver records as registry keys, one subkey per driver under the environment's
 * drivers key, with one value per record field. read_driver is the single place where values
 * become a DriverRecord. Both list_drivers and find_driver go through it. save_driver rewrites a
 * whole key in one batch, and remove_driver drops it.
 */
#include "spooler/drivers.h"

#include "base/base.h"
#include "spooler/print_registry.h"

namespace vwin::spooler {
namespace {

// The record takes the name as it is passed in. find_driver passes the stored key name, so the
// record carries the stored spelling.
DriverRecord read_driver(const Environment& environment, const std::u16string& name) {
  const std::u16string key = keys::driver(environment.name, name);
  DriverRecord driver;
  driver.name = name;
  driver.version = read_number(key, u"Version", 3);
  driver.driver_file = read_text(key, u"Driver");
  driver.data_file = read_text(key, u"Data File");
  driver.config_file = read_text(key, u"Configuration File");
  driver.help_file = read_text(key, u"Help File");
  driver.dependent_files = read_texts(key, u"Dependent Files");
  driver.monitor = read_text(key, u"Monitor");
  driver.default_datatype = read_text(key, u"Datatype");
  return driver;
}

}  // namespace

// Empty main files are left out. Dependent files are appended as stored, duplicates included. For
// a driver with no help file and two dependents, the list is driver, data, config, dep1, dep2.
std::vector<std::u16string> DriverRecord::files() const {
  std::vector<std::u16string> all;
  for (const auto* file : {&driver_file, &data_file, &config_file, &help_file})
    if (!file->empty()) all.push_back(*file);
  all.insert(all.end(), dependent_files.begin(), dependent_files.end());
  return all;
}

std::vector<DriverRecord> list_drivers(const Environment& environment) {
  std::vector<DriverRecord> drivers;
  for (const auto& name : subkeys_of(keys::drivers(environment.name)))
    drivers.push_back(read_driver(environment, name));
  return drivers;
}

std::optional<DriverRecord> find_driver(const Environment& environment, std::u16string_view name) {
  // An empty name or one with a backslash cannot be a single key name, so it matches nothing
  // without reading the registry.
  if (name.empty() || name.find(u'\\') != std::u16string_view::npos) return std::nullopt;
  for (const auto& key_name : subkeys_of(keys::drivers(environment.name)))
    if (iequals(key_name, name)) return read_driver(environment, key_name);
  return std::nullopt;
}

LONG save_driver(const Environment& environment, const DriverRecord& driver) {
  const std::u16string key = keys::driver(environment.name, driver.name);
  RegistryBatch batch;
  // The key is removed first, inside the same batch. Values left from an earlier record therefore
  // do not survive. Empty fields are still written as empty text.
  batch.remove_key(key);
  batch.set_number(key, u"Version", driver.version);
  batch.set_text(key, u"Driver", driver.driver_file);
  batch.set_text(key, u"Data File", driver.data_file);
  batch.set_text(key, u"Configuration File", driver.config_file);
  batch.set_text(key, u"Help File", driver.help_file);
  batch.set_texts(key, u"Dependent Files", driver.dependent_files);
  batch.set_text(key, u"Monitor", driver.monitor);
  batch.set_text(key, u"Datatype", driver.default_datatype);
  return batch.apply();
}

LONG remove_driver(const Environment& environment, std::u16string_view name) {
  RegistryBatch batch;
  batch.remove_key(keys::driver(environment.name, name));
  return batch.apply();
}

// The file name is joined as given. Callers pass bare names.
std::u16string driver_file_path(const Environment& environment, std::u16string_view file) {
  return driver_version_directory(environment) + u"\\" + std::u16string(file);
}

}  // namespace vwin::spooler
