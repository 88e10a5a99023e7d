// Activation contexts: a context made from an assembly manifest (a manifest file, or a manifest resource
// of a module) that a thread activates around work that should see the manifest's dependencies, such as
// version 6 of the common controls. Activations nest per thread.
#pragma once

#include "windef.h"
#include "winerror.h"

#define ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID 0x00000001
#define ACTCTX_FLAG_LANGID_VALID 0x00000002
#define ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID 0x00000004
#define ACTCTX_FLAG_RESOURCE_NAME_VALID 0x00000008
#define ACTCTX_FLAG_SET_PROCESS_DEFAULT 0x00000010
#define ACTCTX_FLAG_APPLICATION_NAME_VALID 0x00000020
#define ACTCTX_FLAG_HMODULE_VALID 0x00000080

#define DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION 0x00000001

// Manifest resource numbers: the one a program runs with, and the one a library's code is isolated with.
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
#define ISOLATIONAWARE_MANIFEST_RESOURCE_ID 2

typedef struct tagACTCTXW {
  ULONG cbSize;
  DWORD dwFlags;
  LPCWSTR lpSource;
  USHORT wProcessorArchitecture;
  LANGID wLangId;
  LPCWSTR lpAssemblyDirectory;
  LPCWSTR lpResourceName;
  LPCWSTR lpApplicationName;
  HMODULE hModule;
} ACTCTXW, *PACTCTXW;
typedef const ACTCTXW* PCACTCTXW;

extern "C" {
// From lpSource (a manifest file, or a module whose manifest resource is lpResourceName, by default 1), or
// from hModule with ACTCTX_FLAG_HMODULE_VALID. INVALID_HANDLE_VALUE on failure: ERROR_INVALID_PARAMETER,
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND, ERROR_RESOURCE_TYPE_NOT_FOUND (no manifest),
// ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_SXS_CANT_GEN_ACTCTX (not a manifest).
HANDLE WINAPI CreateActCtxW(PCACTCTXW pActCtx);
void WINAPI AddRefActCtx(HANDLE hActCtx);
// Drops a reference; the context goes when the last reference and the last activation are gone.
void WINAPI ReleaseActCtx(HANDLE hActCtx);
// Pushes the context (NULL: the process default) on the thread's stack; the cookie names the activation.
BOOL WINAPI ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie);
// Pops the activation named by the cookie, which must be the innermost one (ERROR_SXS_EARLY_DEACTIVATION)
// unless DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION pops the ones above it too; an unknown cookie is
// ERROR_SXS_INVALID_DEACTIVATION.
BOOL WINAPI DeactivateActCtx(DWORD dwFlags, ULONG_PTR ulCookie);
// The innermost active context of the thread with a new reference, or NULL when none is active.
BOOL WINAPI GetCurrentActCtx(HANDLE* lphActCtx);
}
