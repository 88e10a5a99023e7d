// The document (printing preferences) sheet's initialisation: the current language, the document pages'
// texts, the host's print density option relabelled, and the pages Main, Water Mark, Operation, 1D Code,
// 2D Code and Version behind the host's own.
#pragma once

#include "compstui.h"
#include "core/sheet_context.h"

// Runs at PROPSHEETUI_REASON_INIT of DocumentPropertySheets; returns the last page-add result.
ULONG_PTR InitializeDocumentSheet(DocSheetContext& sheet, const PROPSHEETUI_INFO& info);
