// The Main page (dialog 128) of the document sheet: print as graphics, zoom, paper size, the plug-in's
// language and the driver log settings of the private settings record. Applying a language writes it to
// the registry and retitles the tabs of this sheet and of the printer's other open sheets.
#pragma once

#include "plugin/main_page_ids.h"  // IDD_MAIN and the control ids
#include "text/text_table.h"
#include "windef.h"

// Section "LAYOUT": the page title (capacity 20), labels (20 or 50) and tooltips (1024).
TextSection& MainTexts();
void LoadMainTexts();
LPCWSTR MainPageTitle();

// The page's dialog procedure; lParam of WM_INITDIALOG is the PROPSHEETPAGEW whose lParam is the
// DocSheetContext.
INT_PTR CALLBACK MainPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
