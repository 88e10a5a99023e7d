// WOW64: whether a process is a 32-bit process on 64-bit Windows, and the per-thread file-system
// redirection of System32 to SysWOW64.
#pragma once

#include "windef.h"

// Only a WOW64 process has redirection: anywhere else the redirection calls fail with
// ERROR_INVALID_FUNCTION.
extern "C" {
BOOL WINAPI IsWow64Process(HANDLE hProcess, PBOOL Wow64Process);
BOOL WINAPI Wow64DisableWow64FsRedirection(PVOID* OldValue);
BOOL WINAPI Wow64RevertWow64FsRedirection(PVOID OlValue);
// The older form: TRUE turns redirection on for this thread, FALSE off.
BOOLEAN WINAPI Wow64EnableWow64FsRedirection(BOOLEAN Wow64FsEnableRedirection);
}
