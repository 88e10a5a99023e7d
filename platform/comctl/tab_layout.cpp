/*
 * Measures a tab control's tabs and draws them in a flat, classic raised style. tab_metrics
 * measures each text with the control's font and wraps the widths into rows when the window has
 * TCS_MULTILINE. It then reorders the rows so that the current tab's row is drawn last, and
 * returns a header height and one rectangle per tab. adjust_tab_rect and paint_tabs work only from
 * those metrics. paint_tabs indexes `texts` by the metrics' items, so both must come from the same
 * list of tabs.
 */
#include "comctl/tab_layout.h"

#include <utility>

#include "commctrl.h"
#include "user/user.h"
#include "wingdi.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

// Added to the font height to give each row's height, and twice (once per side) to each measured
// text width.
constexpr int kTextPadding = 6;
// Margin before the first tab of each row, above the first row and below the last, and also kept
// free at the right edge when wrapping.
constexpr int kRowInset = 2;
// Gap on each side between the control's edge or header and the display area.
constexpr int kDisplayInset = 4;

// A selected tab grows 2 pixels left, up and right and 1 down, so it stands above its neighbours
// and covers the panel's top edge. For example, {10, 2, 60, 22} becomes {8, 0, 62, 23}. The left
// and top edges are light with one corner pixel, and the right edge is shadow then dark.
void paint_tab(HDC hdc, RECT rect, bool selected) {
  if (selected) rect = RECT{rect.left - 2, rect.top - 2, rect.right + 2, rect.bottom + 1};
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  user::fill_sys(hdc, rect, COLOR_BTNFACE);
  user::vline(hdc, rect.left, rect.top + 2, rect.bottom, light);
  user::hline(hdc, rect.left + 2, rect.right - 2, rect.top, light);
  user::hline(hdc, rect.left + 1, rect.left + 2, rect.top + 1, light);
  user::vline(hdc, rect.right - 2, rect.top + 2, rect.bottom, shadow);
  user::vline(hdc, rect.right - 1, rect.top + 2, rect.bottom, dark);
  user::hline(hdc, rect.right - 2, rect.right - 1, rect.top + 1, dark);
}

// The tabs laid out in rows no wider than `width` (one row when width is 0): each tab's row and left edge.
std::vector<std::pair<int, int>> wrap_tabs(const std::vector<int>& widths, int width) {
  std::vector<std::pair<int, int>> places;
  int row = 0, x = kRowInset;
  for (int tab : widths) {
    // A tab goes to a new row only if it is not first in its row, so a tab wider than the control
    // stays alone on its row. With width 100 and widths 50 and 50, the first tab sits at x=2, and
    // 52+50 > 98 sends the second to row 1 at x=2.
    if (width > 0 && x > kRowInset && x + tab > width - kRowInset) {
      ++row;
      x = kRowInset;
    }
    places.emplace_back(row, x);
    x += tab;
  }
  return places;
}

}  // namespace

TabMetrics tab_metrics(HWND hwnd, HFONT font, const std::vector<std::u16string_view>& texts, int current) {
  TabMetrics metrics;
  const HFONT used = user::font_or_system(font);
  const int item_height = user::font_height(used) + kTextPadding;
  HDC hdc = GetDC(hwnd);
  const HGDIOBJ previous = SelectObject(hdc, used);
  std::vector<int> widths;
  for (std::u16string_view text : texts) widths.push_back(user::text_size(hdc, text).cx + 2 * kTextPadding);
  SelectObject(hdc, previous);
  ReleaseDC(hwnd, hdc);
  RECT client{};
  GetClientRect(hwnd, &client);
  const bool multiline = (GetWindowLongW(hwnd, GWL_STYLE) & TCS_MULTILINE) != 0;
  const auto places = wrap_tabs(widths, multiline ? client.right : 0);
  // With no tabs there is still one row, so the header keeps its height.
  const int rows = places.empty() ? 1 : places.back().first + 1;
  // Rows turn so that the current tab's row comes last, next to the display area.
  const int current_row = current >= 0 && current < static_cast<int>(places.size()) ? places[current].first : rows - 1;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // With 3 rows and the current tab in row 0, row 0 shows at 2 (last), row 1 at 0 and row 2 at
    // 1.
    const int shown_row = (places[i].first + rows - 1 - current_row) % rows;
    const int top = kRowInset + shown_row * item_height;
    metrics.items.push_back(RECT{places[i].second, top, places[i].second + widths[i], top + item_height});
  }
  metrics.header_height = rows * item_height + kRowInset;
  return metrics;
}

// Shrinking takes 4 pixels off the left, right and bottom and header_height+4 off the top;
// `larger` applies the same amounts the other way, so a round trip gives back the rectangle. With
// a header of 24, {0,0,200,100} becomes {4,28,196,96}.
void adjust_tab_rect(const TabMetrics& metrics, bool larger, RECT& rect) {
  const int sign = larger ? -1 : 1;
  rect.left += sign * kDisplayInset;
  rect.right -= sign * kDisplayInset;
  rect.top += sign * (metrics.header_height + kDisplayInset);
  rect.bottom -= sign * kDisplayInset;
}

void paint_tabs(HDC hdc, RECT client, const TabMetrics& metrics, const std::vector<std::u16string_view>& texts,
                int current, HFONT font, bool enabled) {
  user::fill_sys(hdc, client, COLOR_BTNFACE);
  // The raised panel begins right under the header, where a selected tab's enlarged rectangle
  // reaches.
  RECT panel{client.left, client.top + metrics.header_height, client.right, client.bottom};
  DrawEdge(hdc, &panel, EDGE_RAISED, BF_RECT);
  const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(font));
  SetBkMode(hdc, TRANSPARENT);
  for (std::size_t i = 0; i < metrics.items.size(); ++i) {
    const bool selected = static_cast<int>(i) == current;
    RECT rect = metrics.items[i];
    paint_tab(hdc, rect, selected);
    if (selected) {
      // Redraws the panel's top edge under the selected tab in the face colour, so the tab joins
      // the panel; its text is then drawn 1 pixel higher.
      user::hline(hdc, rect.left - 1, rect.right, panel.top, GetSysColor(COLOR_BTNFACE));
      OffsetRect(&rect, 0, -1);
    }
    user::draw_control_text(hdc, texts[i], rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
  }
  SelectObject(hdc, previous);
}

}  // namespace vwin::comctl
