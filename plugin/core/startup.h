// The plug-in's start-up and shut-down in a process. DllMain runs them with the loader's module handle;
// tests run them directly against a test machine.
#pragma once

#include "windef.h"

// Loads Shell32.dll inside the plug-in's activation context and looks up its folder functions.
void LoadShellFolderFunctions();
void UnloadShellFolderFunctions();
// The first-attach work: data folder, registry values, system language, language file copies.
void ProcessAttach(HMODULE module);
// Releases the activation context.
void ProcessDetach();
