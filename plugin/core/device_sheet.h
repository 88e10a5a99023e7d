// The device (printer properties) sheet's initialisation: the language the pages show, the printer's
// port recorded beside it, the device pages' texts, and the pages themselves.
#pragma once

#include "compstui.h"
#include "core/sheet_context.h"

// Runs at PROPSHEETUI_REASON_INIT of DevicePropertySheets; returns the last page-add result.
ULONG_PTR InitializeDeviceSheet(DeviceSheetContext& sheet, const PROPSHEETUI_INFO& info);
