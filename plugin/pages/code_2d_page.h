// The 2D Code page (dialog 118) of the document sheet: the settings of the two 2D barcode fonts (PDF417,
// GS1 DataBar stacked, QR Code or Maxi Code) and a test print of the selected font on the printer.
#pragma once

#include "plugin/code_2d_page_ids.h"  // IDD_2DCODE and the control ids
#include "text/text_table.h"
#include "windef.h"

// Section "2DCODE": the title (20 units, as the sheet retitles it), captions, list entries and tooltips.
TextSection& Code2DTexts();
void LoadCode2DTexts();
LPCWSTR Code2DPageTitle();

// The page's dialog procedure; lParam of WM_INITDIALOG is the PROPSHEETPAGEW whose lParam is the
// DocSheetContext.
INT_PTR CALLBACK Code2DPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
