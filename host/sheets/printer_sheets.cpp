/*
 * Runs one sheet session to its end, using either the given factory or one that loads the plug-in
 * from its path.
 */
#include "host/sheets/printer_sheets.h"

#include "host/sheets/sheet_session.h"

namespace vwin::host {

SheetOutcome show_printer_sheet(const SheetRequest& request) {
  return show_printer_sheet(request, [](const std::u16string& path) { return PluginModule::load(path); });
}

SheetOutcome show_printer_sheet(const SheetRequest& request, PluginFactory factory) {
  SheetSession session(request, std::move(factory));
  return session.run();
}

}  // namespace vwin::host
