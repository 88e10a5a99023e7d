#include "comctl/tab_layout.h"

#include "user/user.h"
#include "wingdi.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

constexpr int kTextPadding = 6;
constexpr int kRowInset = 2;
constexpr int kDisplayInset = 4;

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

}  // namespace

TabMetrics tab_metrics(HWND hwnd, HFONT font, const std::vector<std::u16string_view>& texts) {
  TabMetrics metrics;
  const HFONT used = user::font_or_system(font);
  const int item_height = user::font_height(used) + kTextPadding;
  metrics.header_height = item_height + kRowInset;
  HDC hdc = GetDC(hwnd);
  const HGDIOBJ previous = SelectObject(hdc, used);
  int x = kRowInset;
  for (std::u16string_view text : texts) {
    const int width = user::text_size(hdc, text).cx + 2 * kTextPadding;
    metrics.items.push_back(RECT{x, kRowInset, x + width, kRowInset + item_height});
    x += width;
  }
  SelectObject(hdc, previous);
  ReleaseDC(hwnd, hdc);
  return metrics;
}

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
  RECT panel{client.left, client.top + metrics.header_height, client.right, client.bottom};
  DrawEdge(hdc, &panel, EDGE_RAISED, BF_RECT);
  const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(font));
  SetBkMode(hdc, TRANSPARENT);
  for (std::size_t i = 0; i < metrics.items.size(); ++i) {
    const bool selected = static_cast<int>(i) == current;
    RECT rect = metrics.items[i];
    paint_tab(hdc, rect, selected);
    if (selected) {
      user::hline(hdc, rect.left - 1, rect.right, panel.top, GetSysColor(COLOR_BTNFACE));
      OffsetRect(&rect, 0, -1);
    }
    user::draw_control_text(hdc, texts[i], rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
  }
  SelectObject(hdc, previous);
}

}  // namespace vwin::comctl
