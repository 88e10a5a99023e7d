// What the installation engine needs from the program around it: the package directory, the width of
// the running Windows and the lookup of the language file's IDS_ texts. The setup program sets it once
// at start-up, before the first engine call.
#pragma once

#include <functional>
#include <string>

#include "windef.h"

struct EngineEnvironment {
  std::string packageDirectory;  // without a trailing backslash
  bool windows64 = false;
  // The text of an IDS_ key of the language file's Message section; empty when missing.
  std::function<std::string(const char* key)> messageText;
};

// The setup program's own: the folder of the running program, the width of the running Windows and the
// current language file's Message section.
EngineEnvironment SetupProgramEnvironment();

void SetEngineEnvironment(EngineEnvironment environment);
const EngineEnvironment& Engine();
// The package directory joined with a relative path.
std::string EnginePackagePath(const std::string& relative);
// The IDS_ text of a key.
std::string EngineText(const char* key);
// The platform's message text for an error code, without the trailing line break; empty when none.
std::string SystemMessage(DWORD error);
