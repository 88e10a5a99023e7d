// The entry point of a library of the package. A library names its DllMain once, in one source file:
//
//   static BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) { ... }
//   VWIN_DLL_ENTRY_POINT(DllMain)
//
// When the library is loaded, a static initialiser hands the function to the loader, which calls it
// with DLL_PROCESS_ATTACH and the module handle once the load is complete, and with DLL_PROCESS_DETACH
// before the library is unloaded (by FreeLibrary, or at process exit with a non-NULL reserved
// argument). Everything the macro defines has internal linkage, so the library's dynamic symbol table
// still lists only its own exports.
#pragma once

#include "libloaderapi.h"
#include "windef.h"

extern "C" {
using VWIN_DLL_ENTRY_PROC = BOOL(WINAPI*)(HINSTANCE instance, DWORD reason, LPVOID reserved);
void vwin_register_dll_entry(VWIN_DLL_ENTRY_PROC entry);
void vwin_unregister_dll_entry(VWIN_DLL_ENTRY_PROC entry);
}

#define VWIN_DLL_ENTRY_POINT(entry)                                                \
  namespace {                                                                      \
  struct VwinDllEntryRegistration {                                                \
    VwinDllEntryRegistration() { vwin_register_dll_entry(&(entry)); }              \
    ~VwinDllEntryRegistration() { vwin_unregister_dll_entry(&(entry)); }           \
    VwinDllEntryRegistration(const VwinDllEntryRegistration&) = delete;            \
    VwinDllEntryRegistration& operator=(const VwinDllEntryRegistration&) = delete; \
  } const vwin_dll_entry_registration;                                             \
  }
