// vwin properties: opens a printer's document preferences, its default document settings or its device
// properties through the printer driver host, with the driver's UI plug-in loaded from the driver
// folder, headless under a UI script (whose screenshot lines save pictures of the pages).
//   vwin properties PRINTER [--preferences | --defaults | --device] --script FILE
// The script runs on the instant clock inside the sheet; a failed line ends the program with code 3.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "base/base.h"
#include "command.h"
#include "host/sheets/printer_sheets.h"

namespace vwin::cli {
namespace {

constexpr const char* kUsage = "usage: vwin properties PRINTER [--preferences | --defaults | --device] --script FILE";

struct PropertiesOptions {
  std::string printer;
  host::SheetKind kind = host::SheetKind::preferences;
  std::string script;
};

bool parse(const std::vector<std::string>& args, PropertiesOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--preferences") {
      options.kind = host::SheetKind::preferences;
    } else if (args[i] == "--defaults") {
      options.kind = host::SheetKind::printer_defaults;
    } else if (args[i] == "--device") {
      options.kind = host::SheetKind::device;
    } else if (args[i] == "--script" && i + 1 < args.size()) {
      options.script = args[++i];
    } else if (options.printer.empty() && args[i].rfind("--", 0) != 0) {
      options.printer = args[i];
    } else {
      return false;
    }
  }
  return !options.printer.empty() && !options.script.empty();
}

// The script starts when the sheet's loop first waits for input, as under `vwin run`.
void request_script(const std::string& script) {
  setenv("VWIN_SCRIPT", std::filesystem::absolute(script).c_str(), 1);
  setenv("VWIN_UI_LOG", "1", 1);
  clock::set_mode(clock::Mode::instant);
}

void report(const host::SheetOutcome& outcome) {
  std::cout << "Plug-in: " << to_utf8(outcome.plugin_path) << "\n";
  if (outcome.result > 0)
    std::cout << (outcome.stored ? "Settings applied and stored.\n" : "Settings applied.\n");
  else
    std::cout << "Sheet cancelled; nothing stored.\n";
  if (!outcome.store_error.empty()) std::cout << "Note: " << outcome.store_error << "\n";
  if (outcome.unload_answer)
    std::cout << (*outcome.unload_answer == S_OK ? "Plug-in unloaded.\n" : "The plug-in stayed loaded.\n");
}

int properties(Context& context) {
  PropertiesOptions options;
  if (!parse(context.args, options)) {
    std::cerr << kUsage << "\n";
    return 2;
  }
  if (!script_readable(options.script)) return 2;
  request_script(options.script);
  const host::SheetOutcome outcome = host::show_printer_sheet({to_utf16(options.printer), options.kind, nullptr});
  if (!outcome.error.empty()) {
    std::cerr << "vwin: properties: " << outcome.error << "\n";
    return 1;
  }
  report(outcome);
  return 0;
}

}  // namespace

VWIN_COMMAND({"properties",
              "PRINTER [--preferences | --defaults | --device] --script FILE  a printer's sheets, under a UI script",
              properties});

}  // namespace vwin::cli
