// The list view in the classic look: a white field, the header buttons of a report view, each item's
// check box, small image and label, selected items highlighted (greyed when the control has no focus
// and LVS_SHOWSELALWAYS), optional grid lines.
#include "comctl/list_view_state.h"
#include "user/user.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

// Draws the list view. paint_list_view fills the background, grey when disabled, and selects the
// font. It draws grid lines first in a report view with LVS_EX_GRIDLINES, then items from
// state.top, and then the header. Every position comes from the layout functions, so painting and
// hit testing share the same rectangles. The highlight and text colours follow state.focused and
// LVS_SHOWSELALWAYS, and the previous font is selected back at the end.
void paint_header(HDC hdc, HWND hwnd, const ListViewState& state, const RECT& client) {
  const int height = header_height(hwnd, state);
  if (!height) return;
  int x = 0;
  for (const ListColumn& column : state.columns) {
    RECT button{x, 0, x + column.width, height};
    user::fill_sys(hdc, button, COLOR_BTNFACE);
    DrawEdge(hdc, &button, EDGE_RAISED, BF_RECT);
    RECT text = user::inset(button, 4);
    const UINT align =
        column.format == LVCFMT_RIGHT ? DT_RIGHT : (column.format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT);
    DrawTextW(hdc, column.text.c_str(), -1, &text, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    x += column.width;
  }
  // The space to the right of the last column is drawn as one empty button.
  if (x < client.right) {
    RECT rest{x, 0, client.right, height};
    user::fill_sys(hdc, rest, COLOR_BTNFACE);
    DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT);
  }
}

void paint_check(HDC hdc, const RECT& area, bool checked) {
  const int size = 13;
  // Centres a 13-pixel box: a 16-wide, 18-high area at 0,0 gives left 1 and top 2.
  RECT box{area.left + (user::rect_width(area) - size) / 2, area.top + (user::rect_height(area) - size) / 2, 0, 0};
  box.right = box.left + size;
  box.bottom = box.top + size;
  DrawFrameControl(hdc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
}

void paint_text(HDC hdc, const std::u16string& text, RECT rect, int format) {
  // The same 4 pixels on each side as kLabelPadding in the layout.
  rect = RECT{rect.left + 4, rect.top, rect.right - 4, rect.bottom};
  const UINT align = format == LVCFMT_RIGHT ? DT_RIGHT : (format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT);
  // DT_NOPREFIX shows an ampersand as itself.
  DrawTextW(hdc, text.c_str(), -1, &rect, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void paint_item(HDC hdc, HWND hwnd, const ListViewState& state, int index) {
  const ListItem& item = state.items[index];
  const bool report = view_of(hwnd) == LVS_REPORT;
  // Without the focus, selected items are shown only under LVS_SHOWSELALWAYS, filled with the
  // button face and drawn with window text.
  const bool show_selection = state.focused || (GetWindowLongW(hwnd, GWL_STYLE) & LVS_SHOWSELALWAYS);
  const bool selected = (item.state & LVIS_SELECTED) && show_selection;
  if (state.extended & LVS_EX_CHECKBOXES)
    paint_check(hdc, check_rect(hwnd, state, index), ((item.state & LVIS_STATEIMAGEMASK) >> 12) == 2);
  const RECT icon = item_rect(hwnd, state, index, LVIR_ICON);
  if (state.small_images && item.image >= 0)
    ImageList_Draw(state.small_images, item.image, hdc, icon.left, icon.top, ILD_TRANSPARENT);
  const RECT highlight = item_rect(hwnd, state, index, LVIR_SELECTBOUNDS);
  if (selected) user::fill_sys(hdc, highlight, state.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  const bool full_row = state.extended & LVS_EX_FULLROWSELECT;
  const COLORREF selected_text = GetSysColor(state.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  SetTextColor(hdc, selected ? selected_text : GetSysColor(COLOR_WINDOWTEXT));
  RECT label = item_rect(hwnd, state, index, LVIR_LABEL);
  // In report view the label may run to column 0's right edge before being cut with an ellipsis.
  if (report) label.right = subitem_rect(hwnd, state, index, 0).right;
  paint_text(hdc, item.texts[0], label, state.columns.empty() ? LVCFMT_LEFT : state.columns[0].format);
  if (!report) return;
  // Subitems take the highlight text colour only with full-row select, the only case where the
  // highlight covers them.
  SetTextColor(hdc, selected && full_row ? selected_text : GetSysColor(COLOR_WINDOWTEXT));
  for (std::size_t c = 1; c < state.columns.size(); ++c)
    if (c < item.texts.size())
      paint_text(hdc, item.texts[c], subitem_rect(hwnd, state, index, static_cast<int>(c)), state.columns[c].format);
  // Only reached in report view, so the focus rectangle appears only there.
  if ((item.state & LVIS_FOCUSED) && state.focused) DrawFocusRect(hdc, &highlight);
}

void paint_grid(HDC hdc, HWND hwnd, const ListViewState& state, const RECT& client) {
  const COLORREF color = GetSysColor(COLOR_BTNFACE);
  const int top = header_height(hwnd, state);
  const int height = row_height(hwnd, state);
  // One line on the bottom pixel of each row slot, down the whole client area, even below the last
  // item.
  for (int y = top + height - 1; y < client.bottom; y += height) user::hline(hdc, 0, client.right, y, color);
  int x = 0;
  for (const ListColumn& column : state.columns) {
    x += column.width;
    user::vline(hdc, x - 1, top, client.bottom, color);
  }
}

}  // namespace

void paint_list_view(HWND hwnd, const ListViewState& state) {
  user::paint_control(hwnd, [&](HDC hdc, RECT client) {
    user::fill_sys(hdc, client, IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE);
    const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(state.font));
    SetBkMode(hdc, TRANSPARENT);
    if (view_of(hwnd) == LVS_REPORT && (state.extended & LVS_EX_GRIDLINES)) paint_grid(hdc, hwnd, state, client);
    for (int i = state.top; i < static_cast<int>(state.items.size()); ++i) {
      const RECT bounds = item_rect(hwnd, state, i, LVIR_BOUNDS);
      // Stops at the first item that starts below or right of the client area; in list view that
      // is the first column off the right edge.
      if (bounds.top >= client.bottom || bounds.left >= client.right) break;
      paint_item(hdc, hwnd, state, i);
    }
    paint_header(hdc, hwnd, state, client);
    SelectObject(hdc, previous);
  });
}

}  // namespace vwin::comctl
