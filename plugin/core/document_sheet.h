// The document (printing preferences) sheet's initialisation: the current language, the document pages'
// texts, and the pages themselves.
#pragma once

#include "compstui.h"
#include "core/sheet_context.h"

// Runs at PROPSHEETUI_REASON_INIT of DocumentPropertySheets; returns the last page-add result.
ULONG_PTR InitializeDocumentSheet(DocSheetContext& sheet, const PROPSHEETUI_INFO& info);
