// Kernel object handles: files, find handles, mutexes, threads, tokens.
#pragma once

#include "windef.h"

extern "C" {
BOOL WINAPI CloseHandle(HANDLE hObject);
}
