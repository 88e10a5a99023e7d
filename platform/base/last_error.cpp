/*
 * Keeps the last error per thread, starting at 0, for GetLastError and SetLastError.
 */
#include "errhandlingapi.h"

namespace {
thread_local DWORD t_last_error = 0;
}

extern "C" DWORD WINAPI GetLastError() {
  return t_last_error;
}

extern "C" void WINAPI SetLastError(DWORD dwErrCode) {
  t_last_error = dwErrCode;
}
