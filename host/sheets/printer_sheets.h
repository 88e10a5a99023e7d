// The host's entry: shows a printer's document or device sheet with its driver's UI plug-in, modally,
// and returns when the sheet has closed, the record is stored (OK, Apply) and the plug-in let go.
#pragma once

#include "host/sheets/sheet_types.h"

namespace vwin::host {

// Loads the plug-in named by the driver's OEM configuration file from the driver folder.
SheetOutcome show_printer_sheet(const SheetRequest& request);
// With another way of making the plug-in object (an object of this process, for instance).
SheetOutcome show_printer_sheet(const SheetRequest& request, PluginFactory factory);

}  // namespace vwin::host
