// The Font page (dialog 119) of the device sheet: a fixed tree of the printer-resident fonts with the point
// size at which an application must choose each, and a notice. It keeps no settings.
#pragma once

#include "plugin/font_page_ids.h"  // IDD_FONT, the control and icon ids
#include "text/text_table.h"
#include "windef.h"

// Section "FONT": the page title (20 units), the notice and the tree title (256).
TextSection& FontTexts();
void LoadFontTexts();
LPCWSTR FontPageTitle();

// The page's dialog procedure; lParam of WM_INITDIALOG is the PROPSHEETPAGEW whose lParam is the
// DeviceSheetContext. The page records its window in Plugin().openPages.font while it is open.
INT_PTR CALLBACK FontPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
