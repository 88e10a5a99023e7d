// The plug-in's entry point. Loading the shell's folder functions belongs to the module's load; it runs
// first at process attach, once the module handle is known, so that it happens inside the plug-in's own
// activation context.
#include "core/plugin_state.h"
#include "core/startup.h"
#include "dllentry.h"

namespace {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    Plugin().moduleHandle = instance;
    LoadShellFolderFunctions();
    ProcessAttach(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    ProcessDetach();
    if (!reserved) UnloadShellFolderFunctions();  // at process exit the libraries go anyway
  }
  return TRUE;
}

}  // namespace

VWIN_DLL_ENTRY_POINT(DllMain)
