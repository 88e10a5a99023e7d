// The Water Mark page (dialog 131) of the document sheet: no watermark, an image watermark from a bitmap
// file, or a text watermark in a chosen font, style, size and angle; its position, size and brightness;
// a live preview; and the page's 24-bit bitmap file in the user's temporary folder.
#pragma once

#include "plugin/watermark_page_ids.h"  // IDD_WATERMARK and the control ids
#include "text/text_table.h"
#include "windef.h"

// Section "WATERMARK": the title (20 units, as the sheet retitles it), captions and list entries (40),
// tooltips (1024).
TextSection& WatermarkTexts();
void LoadWatermarkTexts();
LPCWSTR WatermarkPageTitle();

// The page's dialog procedure; lParam of WM_INITDIALOG is the PROPSHEETPAGEW whose lParam is the
// DocSheetContext.
INT_PTR CALLBACK WatermarkPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Forgets what the page keeps for the process (the image's pixels, the image reload flag, the once-only
// bitmap error report), as at the plug-in's load.
void ResetWatermarkPageState();
