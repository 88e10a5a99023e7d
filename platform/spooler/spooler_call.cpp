/*
 * Wraps each spooler API call. The Spooler service must be running. The body runs with or without
 * the spooler lock, and a bad_alloc becomes ERROR_NOT_ENOUGH_MEMORY. The DWORD result then becomes
 * the BOOL return and the thread's last error.
 */
#include "spooler/spooler_call.h"

#include <new>

#include "errhandlingapi.h"
#include "machine/machine.h"
#include "services/services.h"
#include "spooler/spooler_lock.h"
#include "winerror.h"

namespace vwin::spooler {

DWORD spooler_availability() {
  const services::ServiceDefinition* service = services::find_service(u"Spooler");
  // A missing or stopped Spooler service fails every call before its body runs.
  return service && services::is_running(*service) ? ERROR_SUCCESS : RPC_S_SERVER_UNAVAILABLE;
}

DWORD check_server(const WCHAR* name) {
  // Only the local server is accepted: a null or empty name. Any other name is refused, this
  // machine's own name included.
  return !name || !*name ? ERROR_SUCCESS : ERROR_INVALID_NAME;
}

bool user_is_administrator() {
  return machine().config().administrator;
}

DWORD run_locked(const std::function<DWORD()>& body, Locking locking) {
  if (DWORD error = spooler_availability(); error != ERROR_SUCCESS) return error;
  try {
    if (locking == Locking::none) return body();
    SpoolerLock lock;
    // If the lock could not be taken, its error is returned and the body does not run.
    return lock.error() != ERROR_SUCCESS ? lock.error() : body();
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

BOOL run_call(const std::function<DWORD()>& body, Locking locking) {
  // File calls inside the body may set the last error; the caller sees it only when the call fails.
  const DWORD caller_error = GetLastError();
  const DWORD error = run_locked(body, locking);
  // On success the caller's own last error is put back.
  SetLastError(error == ERROR_SUCCESS ? caller_error : error);
  return error == ERROR_SUCCESS;
}

}  // namespace vwin::spooler
