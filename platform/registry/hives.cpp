// The two hives of the attached machine, shared by every thread of the process.
#include <array>
#include <memory>
#include <mutex>

#include "machine/machine.h"
#include "registry/internal.h"

namespace vwin::registry {
namespace {

// There is one instance per process, created on first use. files holds the machine hive at index 0
// and the user hive at index 1, following the enum's order; every member is accessed only with
// mutex held.
struct HiveState {
  std::mutex mutex;
  std::uint64_t generation = 0;
  std::array<std::unique_ptr<HiveFile>, 2> files;
  std::string last_error;
};

HiveState& state() {
  static HiveState instance;
  return instance;
}

// The hive's file on the machine attached now; a new machine drops what was read from the last one.
HiveFile& file_of(HiveState& s, Hive hive) {
  if (s.generation != machine_generation()) {
    s.files = {};
    s.last_error.clear();
    s.generation = machine_generation();
  }
  // Callers hold s.mutex. A HiveFile is built only on the first access to its hive.
  auto& file = s.files[static_cast<std::size_t>(hive)];
  if (!file)
    file = std::make_unique<HiveFile>(machine().hive_file(hive == Hive::machine ? "system.reg" : "user.reg"), hive);
  return *file;
}

LONG noted(HiveState& s, const HiveFile& file, LONG result) {
  // Only a failure that carries a message replaces last_error, so a success leaves the previous
  // message in place.
  if (result != ERROR_SUCCESS && !file.error().empty()) s.last_error = file.error();
  return result;
}

}  // namespace

std::u16string_view hive_root_name(Hive hive) {
  return hive == Hive::machine ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

LONG read_hive(Hive hive, const std::function<LONG(const Key&)>& read) {
  if (!process_attached()) return ERROR_NOT_READY;
  HiveState& s = state();
  std::lock_guard lock(s.mutex);
  HiveFile& file = file_of(s, hive);
  if (LONG r = noted(s, file, file.refresh()); r != ERROR_SUCCESS) return r;
  // read runs with the mutex still held, so the tree cannot change under it; since std::mutex is
  // not recursive, read must not call read_hive or change_hive.
  return read(file.tree());
}

LONG change_hive(Hive hive, const std::function<LONG(Key&, bool& changed)>& change) {
  if (!process_attached()) return ERROR_NOT_READY;
  HiveState& s = state();
  std::lock_guard lock(s.mutex);
  HiveFile& file = file_of(s, hive);
  return noted(s, file, file.change(change));
}

// Gives the file's time without a refresh() first; it is zero when no process is attached.
FILETIME hive_write_time(Hive hive) {
  if (!process_attached()) return {};
  HiveState& s = state();
  std::lock_guard lock(s.mutex);
  return file_of(s, hive).write_time();
}

std::string last_hive_error() {
  HiveState& s = state();
  std::lock_guard lock(s.mutex);
  return s.last_error;
}

}  // namespace vwin::registry
