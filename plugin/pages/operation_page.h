// The Operation page (dialog 103) of the document sheet: one button per point of a print job (start and
// end of the document and of each page); each opens the event dialog (dialog 104) on that event's block of
// the private settings record.
#pragma once

#include "plugin/operation_page_ids.h"  // IDD_OPERATION, IDD_EVENT and the control ids
#include "text/text_table.h"
#include "windef.h"

// Section "OPERATION": the page title and the button texts (20 units), the labels (50).
TextSection& OperationTexts();
void LoadOperationTexts();
LPCWSTR OperationPageTitle();

// The page's dialog procedure; lParam of WM_INITDIALOG is the PROPSHEETPAGEW whose lParam is the
// DocSheetContext.
INT_PTR CALLBACK OperationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
