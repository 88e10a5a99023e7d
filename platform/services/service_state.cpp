// A stopped service is the file state/services/<NAME>.stopped; starts and stops run one at a time on
// the machine under the exclusive lock of state/services/.lock.
#include "services/service_state.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include "base/base.h"
#include "files/files.h"
#include "machine/machine.h"
#include "winerror.h"
#include "winsvc.h"

namespace vwin::services {
namespace {

namespace fs = std::filesystem;

// The only service table. find_service searches it without regard to case, and start_service and
// stop_service sleep for its start_ms (300) and stop_ms (200) on the machine clock.
constexpr ServiceDefinition kServices[] = {
    {u"Spooler", u"Print Spooler", SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS, SERVICE_ACCEPT_STOP, 300,
     200},
};

fs::path services_dir() {
  return machine().state_dir() / "services";
}

fs::path stopped_marker(const ServiceDefinition& service) {
  // The name is upper-cased, so every spelling maps to one file: "Spooler" and "SPOOLER" both give
  // SPOOLER.stopped.
  return services_dir() / (to_utf8(upcase(service.name)) + ".stopped");
}

// Start hooks are kept per process, since they are not in the state folder; ILess makes their
// lookup ignore case, like find_service.
struct Hooks {
  std::mutex lock;
  std::map<std::u16string, std::function<void()>, ILess> started;
};

Hooks& hooks() {
  static Hooks instance;
  return instance;
}

// The hook is copied under the mutex and called after the guard is released, so a hook that calls
// set_start_hook does not lock the non-recursive mutex twice.
void run_start_hook(const ServiceDefinition& service) {
  std::function<void()> hook;
  {
    std::lock_guard guard(hooks().lock);
    auto it = hooks().started.find(service.name);
    if (it != hooks().started.end()) hook = it->second;
  }
  if (hook) hook();
}

// The machine-wide lock of service state changes.
FileLock lock_services() {
  std::error_code ec;
  // Creating the folder lets the lock file be made on a new machine; a failure here is ignored and
  // shows up as an unlocked FileLock.
  fs::create_directories(services_dir(), ec);
  return FileLock(services_dir() / ".lock");
}

}  // namespace

const ServiceDefinition* find_service(std::u16string_view name) {
  for (const auto& service : kServices)
    if (iequals(service.name, name)) return &service;
  return nullptr;
}

bool is_running(const ServiceDefinition& service) {
  struct stat st {};
  // Running means the stopped marker cannot be stat'ed, so a new machine with no markers has every
  // service running.
  return ::stat(stopped_marker(service).c_str(), &st) != 0;
}

DWORD start_service(const ServiceDefinition& service) {
  const FileLock lock = lock_services();
  if (!lock.locked()) return error_from_errno(lock.error(), services_dir());
  // The state is checked only after the lock is taken, so two processes cannot both start the same
  // service.
  if (is_running(service)) return ERROR_SERVICE_ALREADY_RUNNING;
  // The wait comes before the marker changes, so other processes still see the old state until the
  // start time has passed.
  clock::sleep_ms(service.start_ms);
  std::error_code ec;
  fs::remove(stopped_marker(service), ec);
  if (ec) return error_from_errno(ec.value(), stopped_marker(service));
  // The hook runs in the starting process while the machine-wide lock is still held.
  run_start_hook(service);
  return ERROR_SUCCESS;
}

DWORD stop_service(const ServiceDefinition& service) {
  const FileLock lock = lock_services();
  if (!lock.locked()) return error_from_errno(lock.error(), services_dir());
  if (!is_running(service)) return ERROR_SERVICE_NOT_ACTIVE;
  clock::sleep_ms(service.stop_ms);
  // Truncating creates an empty marker; only the file's existence matters.
  std::ofstream marker(stopped_marker(service), std::ios::trunc);
  if (!marker.flush()) return ERROR_WRITE_FAULT;
  files::release_service_holds(service.name);
  return ERROR_SUCCESS;
}

void set_start_hook(std::u16string_view name, std::function<void()> hook) {
  std::lock_guard guard(hooks().lock);
  // A later call replaces the earlier hook. Passing nullptr stores an empty function, which
  // run_start_hook skips.
  hooks().started[std::u16string(name)] = std::move(hook);
}

}  // namespace vwin::services
