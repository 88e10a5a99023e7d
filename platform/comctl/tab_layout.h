// Where a tab control's tabs and display area lie, and how it looks in the classic style.
#pragma once

#include <string_view>
#include <vector>

#include "winuser.h"

namespace vwin::comctl {

struct TabMetrics {
  int header_height = 0;    // the row of tabs above the panel
  std::vector<RECT> items;  // each tab, in client coordinates
};

// With TCS_MULTILINE, tabs that do not fit the control's width wrap into rows, and the row holding the
// `current` tab lies next to the display area, as the platform's property sheets show many pages.
TabMetrics tab_metrics(HWND hwnd, HFONT font, const std::vector<std::u16string_view>& texts, int current);
// TCM_ADJUSTRECT: the display area of a window rectangle, or (larger) the window rectangle of a display area.
void adjust_tab_rect(const TabMetrics& metrics, bool larger, RECT& rect);
void paint_tabs(HDC hdc, RECT client, const TabMetrics& metrics, const std::vector<std::u16string_view>& texts,
                int current, HFONT font, bool enabled);

}  // namespace vwin::comctl
