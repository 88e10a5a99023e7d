// The 1D Code page (dialog 117) of the document sheet: the settings of the eight 1D barcode fonts, the
// symbol's height in millimetres and points, and a test print of the selected font on the printer.
#pragma once

#include "plugin/code_1d_page_ids.h"  // IDD_1DCODE and the control ids
#include "text/text_table.h"
#include "windef.h"

// Section "1DCODE": the title (20 units, as the sheet retitles it), captions, list entries and tooltips.
TextSection& Code1DTexts();
void LoadCode1DTexts();
LPCWSTR Code1DPageTitle();

// The page's dialog procedure; lParam of WM_INITDIALOG is the PROPSHEETPAGEW whose lParam is the
// DocSheetContext.
INT_PTR CALLBACK Code1DPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
