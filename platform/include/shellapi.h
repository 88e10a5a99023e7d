// The shell's program starting: ShellExecute opens a web address, a document, a folder or a program
// with the default or "open" verb; CommandLineToArgvW splits a command line as programs read theirs.
#pragma once

#include "windef.h"

// ShellExecute's results at or below 32 are errors: these, or ERROR_FILE_NOT_FOUND (2),
// ERROR_PATH_NOT_FOUND (3), ERROR_BAD_FORMAT (11), or 0 when memory ran out.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

extern "C" {
// Returns a value greater than 32 on success (cast the result to INT_PTR to compare); on failure one of
// the values above, with the last error set.
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                               INT nShowCmd);
HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                               LPCWSTR lpDirectory, INT nShowCmd);
// The arguments of a command line, the first one read as a program name. One LocalAlloc block that the
// caller frees with LocalFree. An empty line gives the file name of the current program.
LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);
}
