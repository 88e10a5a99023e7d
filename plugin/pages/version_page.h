// The Version page (dialog 105) of both sheets: product name, the maker's rights notice, version
// information, and the maker's web address, underlined while the mouse is over it and opened in the
// browser when clicked.
#pragma once

#include "Wvx3364UI_ids.h"
#include "text/text_table.h"
#include "windef.h"

// Section "VERSION": the page title (capacity 20) and the labels (256).
TextSection& VersionTexts();
void LoadVersionTexts();
const WCHAR* VersionPageTitle();

// Dialog procedures of the page in the document sheet and in the device sheet (lParam of WM_INITDIALOG is
// the PROPSHEETPAGEW). Each records its window in the plug-in state while it is open.
INT_PTR CALLBACK VersionPageDocumentProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK VersionPageDeviceProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
