// What a caller asks of the host's property sheets and what it learns back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/plugin/plugin_module.h"
#include "windef.h"

namespace vwin::host {

enum class SheetKind {
  preferences,       // the user's document preferences ("<printer> Printing Preferences")
  printer_defaults,  // the printer's default document settings ("<printer> Printing Defaults")
  device,            // the printer's properties ("<printer> Properties")
};

struct SheetRequest {
  std::u16string printer;
  SheetKind kind = SheetKind::preferences;
  HWND parent = nullptr;
};

// Makes the plug-in object from the plug-in's file (a Windows path); normally PluginModule::load.
using PluginFactory = std::function<PluginLoadResult(const std::u16string& path)>;

struct SheetOutcome {
  std::string error;   // why the sheet could not be shown; empty when it ran
  INT_PTR result = 0;  // what the frame returned: 1 when settings were applied, 0 when cancelled
  bool stored = false;
  std::string store_error;
  std::u16string plugin_path;
  PluginIdentity plugin_identity;
  std::vector<LONG_PTR> page_results;    // the results pages reported with CPSFUNC_SET_RESULT
  std::optional<HRESULT> unload_answer;  // DllCanUnloadNow's answer once the host let go
};

}  // namespace vwin::host
