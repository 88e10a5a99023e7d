// How every spooler function runs: refused with RPC_S_SERVER_UNAVAILABLE while the Spooler service is
// stopped, under the machine-wide spooler lock, with its failure reported as the thread's last error.
#pragma once

#include <functional>

#include "windef.h"

namespace vwin::spooler {

enum class Locking { machine, none };

// Runs `body`, which returns ERROR_SUCCESS or the error to report. TRUE on success; FALSE with the last
// error set otherwise. The last error is left alone on success.
BOOL run_call(const std::function<DWORD()>& body, Locking locking = Locking::machine);
// The same for the layer's own callers: the error is returned, the last error is not touched.
DWORD run_locked(const std::function<DWORD()>& body, Locking locking = Locking::machine);

// ERROR_SUCCESS while the spooler runs, RPC_S_SERVER_UNAVAILABLE while it is stopped.
DWORD spooler_availability();

// A server name argument: null or empty names this machine (ERROR_SUCCESS); the spooler reaches no
// other computer (ERROR_INVALID_NAME).
DWORD check_server(const WCHAR* name);

bool user_is_administrator();

}  // namespace vwin::spooler
