// System message texts and local memory, plus the API sets that the platform's winbase.h brings in
// (each included when this layer provides it).
#pragma once

#include <cstdarg>

#include "errhandlingapi.h"
#include "handleapi.h"
#include "interlockedapi.h"
#include "processthreadsapi.h"
#include "securitybaseapi.h"
#include "synchapi.h"
#include "sysinfoapi.h"
#include "winbase_actctx.h"
#include "windef.h"
#include "winerror.h"
#include "wow64apiset.h"
#if __has_include("fileapi.h")
#include "fileapi.h"
#endif
#if __has_include("processenv.h")
#include "processenv.h"
#endif
#if __has_include("libloaderapi.h")
#include "libloaderapi.h"
#endif
#if __has_include("memoryapi.h")
#include "memoryapi.h"
#endif
#if __has_include("heapapi.h")
#include "heapapi.h"
#endif
#if __has_include("debugapi.h")
#include "debugapi.h"
#endif
#if __has_include("profileapi.h")
#include "profileapi.h"
#endif
#if __has_include("namedpipeapi.h")
#include "namedpipeapi.h"
#endif
#if __has_include("ioapiset.h")
#include "ioapiset.h"
#endif

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

extern "C" {
// FORMAT_MESSAGE_FROM_SYSTEM looks up the system's English message texts (each ends with "\r\n");
// FORMAT_MESSAGE_FROM_STRING formats lpSource. Inserts %1..%99 come from Arguments (a va_list*, or an
// array of DWORD_PTR with FORMAT_MESSAGE_ARGUMENT_ARRAY). Returns the characters stored without the
// terminator; 0 on failure (ERROR_MR_MID_NOT_FOUND for an unknown message).
DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                            DWORD nSize, va_list* Arguments);
DWORD WINAPI FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                            DWORD nSize, va_list* Arguments);

// Fixed local memory only (LMEM_FIXED, optionally LMEM_ZEROINIT).
HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes);
// Returns NULL on success.
HLOCAL WINAPI LocalFree(HLOCAL hMem);
}
