// The Utility page (dialog 114) of the device sheet: the printer's self-test print and the user-defined
// paper sizes, which are spooler forms of the driver. It keeps nothing in the printer settings record. Its
// hidden "Control Font" button opens the control font translation table.
#pragma once

#include "plugin/utility_page_ids.h"  // IDD_UTILITY and the control ids
#include "text/text_table.h"
#include "windef.h"

// Section "UTILITY": the page title and labels (50 units, the communication hint 100) and the tooltips
// (1024).
TextSection& UtilityTexts();
void LoadUtilityTexts();
LPCWSTR UtilityPageTitle();

// The three blocks of the self-test print: the download bracket opened, GS ( A (pL 2, pH 0, n 0, m 2: the
// printer's test print), the bracket closed.
inline constexpr BYTE kSelfTestOpen[] = {0x1B, 0x63, 0x3B, 0x01};
inline constexpr BYTE kSelfTestPrint[] = {0x1D, 0x28, 0x41, 0x02, 0x00, 0x00, 0x02};
inline constexpr BYTE kSelfTestClose[] = {0x1B, 0x63, 0x3B, 0x00};

// The page's dialog procedure; lParam of WM_INITDIALOG is the PROPSHEETPAGEW whose lParam is the
// DeviceSheetContext. The page records its window in Plugin().openPages.utility while it is open.
INT_PTR CALLBACK UtilityPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
