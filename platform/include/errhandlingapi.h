// The thread's last-error code.
#pragma once

#include "windef.h"

extern "C" {
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);
}
