// The services of the machine and whether each runs. A service's state belongs to the machine, not to
// a process: a stopped service is marked by a file in the machine's state folder, so every process
// sees a stop or a start at once. Services run on a new machine.
#pragma once

#include <functional>
#include <string_view>

#include "windef.h"

namespace vwin::services {

struct ServiceDefinition {
  std::u16string_view name;
  std::u16string_view display_name;
  DWORD type;
  DWORD controls_accepted;  // while running
  DWORD start_ms;           // how long a start takes, on the machine clock
  DWORD stop_ms;
};

// The service of that name, compared without case; nullptr when the machine has none.
const ServiceDefinition* find_service(std::u16string_view name);

bool is_running(const ServiceDefinition& service);

// Starts or stops the service, taking the time it needs on the machine clock. A stopped service drops
// the files it held (files/service_holds.h); a started one runs its start hook. Both return the last
// error to report: ERROR_SERVICE_ALREADY_RUNNING, ERROR_SERVICE_NOT_ACTIVE, or the error of the state
// folder; ERROR_SUCCESS on success.
DWORD start_service(const ServiceDefinition& service);
DWORD stop_service(const ServiceDefinition& service);

// What a service does when it starts, run in the process that starts it (the spooler loads its port
// monitors and print processors). The module that implements the service sets it once.
void set_start_hook(std::u16string_view name, std::function<void()> hook);

}  // namespace vwin::services
