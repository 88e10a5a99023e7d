// The Download page (dialog 113) of the device sheet: a file sent to the printer unchanged, and up to nine
// bitmap logos shown as they are, as monochrome or as gray previews with a halftone method, contrast and
// brightness per logo, then defined in the printer's logo memory; and that memory cleared. It stores nothing
// in the settings record: the type and the logos' settings last while the plug-in is loaded.
#pragma once

#include "plugin/download_page_ids.h"  // IDD_DOWNLOAD and the control ids
#include "text/text_table.h"
#include "windef.h"

// Section "DOWNLOAD": the control texts (20 units; the adjustment group 50, the two notices 256) and the
// tooltips (1024).
TextSection& DownloadTexts();
void LoadDownloadTexts();
LPCWSTR DownloadPageTitle();

// The page's dialog procedure; lParam of WM_INITDIALOG is the PROPSHEETPAGEW whose lParam is the
// DeviceSheetContext, whose printer handle the jobs use. The page records its window in
// Plugin().openPages.download while it is open.
INT_PTR CALLBACK DownloadPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
