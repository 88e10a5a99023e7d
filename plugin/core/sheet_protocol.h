// The protocol both property sheet calls share: checking the host's PROPSHEETUI_INFO, answering each
// reason, describing and adding pages through the host's callback, and the result a page reports on apply.
#pragma once

#include <functional>

#include "compstui.h"
#include "core/sheet_context.h"
#include "windef.h"

// Initialises the sheet at PROPSHEETUI_REASON_INIT; returns the value to store in the record's Result.
using SheetInitializer = std::function<ULONG_PTR(PPROPSHEETUI_INFO info)>;

// Checks the record (present, version 0x0100), answers the reason and returns S_OK; E_FAIL with last error
// ERROR_INVALID_PARAMETER for a bad record. Reasons the protocol does not know leave Result alone.
HRESULT RunSheetProtocol(PPROPSHEETUI_INFO info, LPARAM lParam, const SheetInitializer& initialize);

// The record that describes one page: the plug-in's dialog resource, title and dialog procedure, the
// sheet context as its parameter, and the plug-in's activation context when there is one.
PROPSHEETPAGEW DescribePage(WORD dialogId, LPCWSTR title, DLGPROC dialogProc, LPARAM sheetContext);
// CPSFUNC_ADD_PROPSHEETPAGEW; returns what the host returned.
LONG_PTR AddPage(HANDLE hComPropSheet, PFNCOMPROPSHEET pfnComPropSheet, const PROPSHEETPAGEW& page);

// A page's answer to PSN_APPLY: CPSFUNC_SET_RESULT with CPSUI_OK, for the page handle of its sheet.
void ReportPageApplied(const DocSheetContext& sheet);
void ReportPageApplied(const DeviceSheetContext& sheet);
