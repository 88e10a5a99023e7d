// The service control manager's functions: handles to the manager and to a service, and the start,
// stop and status calls on the machine's services.
#include <memory>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "services/service_state.h"
#include "winsvc.h"

namespace vwin::services {
namespace {

constexpr DWORD kReadControl = READ_CONTROL;

// Handle-table entry for an open manager, holding the rights granted when it was opened.
struct ManagerObject : KernelObject {
  DWORD access;
  explicit ManagerObject(DWORD granted) : access(granted) {}
};

// Handle-table entry for an open service. service points to the machine's definition, and access
// holds the rights that service_with checks.
struct ServiceObject : KernelObject {
  const ServiceDefinition* service;
  DWORD access;
  ServiceObject(const ServiceDefinition* definition, DWORD granted) : service(definition), access(granted) {}
};

// The rights each generic right maps to for one kind of object. user_allowed is the most that a
// standard user may hold.
struct AccessMap {
  DWORD read, write, execute, all, user_allowed;
};

constexpr AccessMap kManagerAccess = {
    kReadControl | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS,
    kReadControl | SC_MANAGER_CREATE_SERVICE | SC_MANAGER_MODIFY_BOOT_CONFIG,
    kReadControl | SC_MANAGER_CONNECT | SC_MANAGER_LOCK,
    SC_MANAGER_ALL_ACCESS,
    kReadControl | SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS,
};

constexpr AccessMap kServiceAccess = {
    kReadControl | SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_INTERROGATE | SERVICE_ENUMERATE_DEPENDENTS,
    kReadControl | SERVICE_CHANGE_CONFIG,
    kReadControl | SERVICE_START | SERVICE_STOP | SERVICE_PAUSE_CONTINUE | SERVICE_USER_DEFINED_CONTROL,
    SERVICE_ALL_ACCESS,
    kReadControl | SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_INTERROGATE | SERVICE_ENUMERATE_DEPENDENTS |
        SERVICE_USER_DEFINED_CONTROL,
};

// The rights an open asks for, generic rights mapped; false (ERROR_ACCESS_DENIED set) when a standard
// user asks for more than the object grants users (administrators are granted everything).
bool grant(DWORD desired, const AccessMap& map, DWORD& granted) {
  // Generic bits are removed and replaced by their mapped rights, while any specific rights asked
  // for stay as given. For example, a standard user asking for GENERIC_EXECUTE on a service gets
  // SERVICE_START among the mapped rights, which user_allowed lacks, so the open fails.
  const bool administrator = machine().config().administrator;
  DWORD mask = desired & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED);
  if (desired & GENERIC_READ) mask |= map.read;
  if (desired & GENERIC_WRITE) mask |= map.write;
  if (desired & GENERIC_EXECUTE) mask |= map.execute;
  if (desired & GENERIC_ALL) mask |= map.all;
  // For a standard user, MAXIMUM_ALLOWED maps to user_allowed, so on its own it never fails the
  // check below.
  if (desired & MAXIMUM_ALLOWED) mask |= administrator ? map.all : map.user_allowed;
  if (!administrator && (mask & ~map.user_allowed)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  granted = mask;
  return true;
}

// Only the running and stopped states are reported, and a stopped service accepts no controls.
void fill_status(const ServiceDefinition& service, SERVICE_STATUS& status) {
  const bool running = is_running(service);
  status = {};
  status.dwServiceType = service.type;
  status.dwCurrentState = running ? SERVICE_RUNNING : SERVICE_STOPPED;
  status.dwControlsAccepted = running ? service.controls_accepted : 0;
}

SC_HANDLE open_manager(const WCHAR* machine_name, const WCHAR* database, DWORD desired) {
  // Any non-empty machine name is treated as remote and unavailable. A null or empty name means
  // this machine.
  if (machine_name && *machine_name) {
    SetLastError(RPC_S_SERVER_UNAVAILABLE);
    return nullptr;
  }
  // A null database means the active one. Any other name must equal it, ignoring case.
  if (database && !iequals(wview(database), SERVICES_ACTIVE_DATABASEW)) {
    SetLastError(ERROR_DATABASE_DOES_NOT_EXIST);
    return nullptr;
  }
  DWORD granted = 0;
  if (!grant(desired, kManagerAccess, granted)) return nullptr;
  // The rights granted at open are stored in the object and checked on each later call.
  return reinterpret_cast<SC_HANDLE>(handles::insert(std::make_shared<ManagerObject>(granted)));
}

SC_HANDLE open_service(SC_HANDLE manager, const WCHAR* name, DWORD desired) {
  // Fails when the handle isn't a manager, and this function sets no error itself.
  if (!handles::get<ManagerObject>(reinterpret_cast<HANDLE>(manager))) return nullptr;
  if (!name) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return nullptr;
  }
  const ServiceDefinition* service = find_service(wview(name));
  if (!service) {
    SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
    return nullptr;
  }
  DWORD granted = 0;
  if (!grant(desired, kServiceAccess, granted)) return nullptr;
  return reinterpret_cast<SC_HANDLE>(handles::insert(std::make_shared<ServiceObject>(service, granted)));
}

// The service behind a handle when it was opened with `needed`; nullptr with the last error otherwise.
std::shared_ptr<ServiceObject> service_with(SC_HANDLE handle, DWORD needed) {
  auto object = handles::get<ServiceObject>(reinterpret_cast<HANDLE>(handle));
  // An unknown handle returns nullptr here without this function setting an error. A service
  // handle missing any bit of needed sets ERROR_ACCESS_DENIED.
  if (object && (object->access & needed) != needed) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return object;
}

BOOL start(SC_HANDLE handle) {
  auto object = service_with(handle, SERVICE_START);
  if (!object) return FALSE;
  const DWORD error = start_service(*object->service);
  if (error != ERROR_SUCCESS) SetLastError(error);
  return error == ERROR_SUCCESS;
}

// Maps a control code to the right the handle needs, with 0 marking an unsupported code. Codes 128
// to 255 are user-defined and need SERVICE_USER_DEFINED_CONTROL.
DWORD control_right(DWORD control) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
      return SERVICE_STOP;
    case SERVICE_CONTROL_PAUSE:
    case SERVICE_CONTROL_CONTINUE:
      return SERVICE_PAUSE_CONTINUE;
    case SERVICE_CONTROL_INTERROGATE:
      return SERVICE_INTERROGATE;
    default:
      return control >= 128 && control <= 255 ? SERVICE_USER_DEFINED_CONTROL : 0;
  }
}

DWORD apply_control(const ServiceDefinition& service, DWORD control) {
  // Interrogate only reports whether the service is running. Only stop acts on a running service,
  // and only when the service accepts stop; pause, continue and user-defined controls give
  // ERROR_INVALID_SERVICE_CONTROL.
  if (control == SERVICE_CONTROL_INTERROGATE) return is_running(service) ? ERROR_SUCCESS : ERROR_SERVICE_NOT_ACTIVE;
  if (!is_running(service)) return ERROR_SERVICE_NOT_ACTIVE;
  if (control == SERVICE_CONTROL_STOP && (service.controls_accepted & SERVICE_ACCEPT_STOP))
    return stop_service(service);
  return ERROR_INVALID_SERVICE_CONTROL;
}

}  // namespace
}  // namespace vwin::services

using namespace vwin;
using namespace vwin::services;

extern "C" {

SC_HANDLE WINAPI OpenSCManagerA(LPCSTR lpMachineName, LPCSTR lpDatabaseName, DWORD dwDesiredAccess) {
  return open_manager(WideArg(lpMachineName).get(), WideArg(lpDatabaseName).get(), dwDesiredAccess);
}

SC_HANDLE WINAPI OpenSCManagerW(LPCWSTR lpMachineName, LPCWSTR lpDatabaseName, DWORD dwDesiredAccess) {
  return open_manager(lpMachineName, lpDatabaseName, dwDesiredAccess);
}

SC_HANDLE WINAPI OpenServiceA(SC_HANDLE hSCManager, LPCSTR lpServiceName, DWORD dwDesiredAccess) {
  return open_service(hSCManager, WideArg(lpServiceName).get(), dwDesiredAccess);
}

SC_HANDLE WINAPI OpenServiceW(SC_HANDLE hSCManager, LPCWSTR lpServiceName, DWORD dwDesiredAccess) {
  return open_service(hSCManager, lpServiceName, dwDesiredAccess);
}

BOOL WINAPI CloseServiceHandle(SC_HANDLE hSCObject) {
  const HANDLE handle = reinterpret_cast<HANDLE>(hSCObject);
  auto object = handles::lookup(handle);
  // Only manager and service handles are closed here; any other handle-table object gives
  // ERROR_INVALID_HANDLE.
  if (!std::dynamic_pointer_cast<ManagerObject>(object) && !std::dynamic_pointer_cast<ServiceObject>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return handles::close(handle);
}

// The argument count and argument list are ignored.
BOOL WINAPI StartServiceA(SC_HANDLE hService, DWORD, LPCSTR*) {
  return start(hService);
}

BOOL WINAPI StartServiceW(SC_HANDLE hService, DWORD, LPCWSTR*) {
  return start(hService);
}

BOOL WINAPI ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS lpServiceStatus) {
  const DWORD right = control_right(dwControl);
  // An unsupported code sets ERROR_INVALID_PARAMETER only on a valid service handle. Otherwise
  // FALSE is returned without an error set here.
  if (right == 0) {
    if (handles::get<ServiceObject>(reinterpret_cast<HANDLE>(hService))) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Rights are checked before the status pointer, so a handle lacking the right fails with access
  // denied even when the pointer is null.
  auto object = service_with(hService, right);
  if (!object) return FALSE;
  if (!lpServiceStatus) {
    SetLastError(RPC_X_NULL_REF_POINTER);
    return FALSE;
  }
  const DWORD error = apply_control(*object->service, dwControl);
  // The status is filled after the control runs, even when the control fails, so a stop reports
  // the state after stopping.
  fill_status(*object->service, *lpServiceStatus);
  if (error != ERROR_SUCCESS) SetLastError(error);
  return error == ERROR_SUCCESS;
}

BOOL WINAPI QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS lpServiceStatus) {
  auto object = service_with(hService, SERVICE_QUERY_STATUS);
  if (!object) return FALSE;
  if (!lpServiceStatus) {
    SetLastError(RPC_X_NULL_REF_POINTER);
    return FALSE;
  }
  fill_status(*object->service, *lpServiceStatus);
  return TRUE;
}

}  // extern "C"
