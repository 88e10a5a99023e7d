// Painting a list box: the background the parent chooses (WM_CTLCOLORLISTBOX), the visible items with the
// selection in the highlight colours, the focus rectangle on the caret item, owner-drawn items through
// WM_DRAWITEM.
#include "user/list_box_paint.h"

#include "user/control.h"
#include "user/messages.h"

namespace vwin::user {
namespace {

bool owner_drawn(DWORD style) {
  return style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}

// For the list of a combo box the combo's id and handle are reported and the message goes to the
// combo's parent, so the owner deals with one control. Focus and disabled state travel in
// itemState, because paint_list_box draws no focus rectangle for owner-drawn items.
void draw_owner_item(HWND hwnd, const ListBoxState& state, HDC hdc, int index, const RECT& rect, bool selected) {
  DRAWITEMSTRUCT item{};
  item.CtlType = state.combo ? ODT_COMBOBOX : ODT_LISTBOX;
  item.CtlID = static_cast<UINT>(control_id(state.combo ? state.combo : hwnd));
  item.itemID = static_cast<UINT>(index);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (selected ? ODS_SELECTED : 0) | (state.focused && index == state.caret ? ODS_FOCUS : 0) |
                   (control_enabled(hwnd) ? 0 : ODS_DISABLED);
  item.hwndItem = state.combo ? state.combo : hwnd;
  item.hDC = hdc;
  item.rcItem = rect;
  item.itemData = state.items[static_cast<std::size_t>(index)].data;
  const HWND parent = control_parent(state.combo ? state.combo : hwnd);
  send_message(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// `normal` is the text colour the parent chose for the list (WM_CTLCOLORLISTBOX).
void draw_text_item(HWND hwnd, const ListBoxState& state, HDC hdc, int index, const RECT& rect, bool selected,
                    COLORREF normal) {
  // Only a selected item gets a background here; the others show the brush paint_list_box already
  // filled. Disabled grey wins over the highlight text colour.
  const bool enabled = control_enabled(hwnd);
  if (selected) FillRect(hdc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
  const COLORREF text_color = !enabled   ? GetSysColor(COLOR_GRAYTEXT)
                              : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                         : normal;
  SetTextColor(hdc, text_color);
  SetBkMode(hdc, TRANSPARENT);
  const std::u16string& text = state.items[static_cast<std::size_t>(index)].text;
  RECT area = rect;
  // Text starts 2 pixels in and moves left by the horizontal scroll offset.
  area.left += 2 - state.horizontal_offset;
  DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
}

}  // namespace

RECT item_rect(HWND hwnd, const ListBoxState& state, int index) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Rows count from the first visible item: with item_height 16 and top 3, item 5 spans 32 to 48;
  // items above top get negative coordinates.
  const int top = (index - state.top) * state.item_height;
  // The width is at least the horizontal extent, so the highlight and focus rectangle cover text
  // wider than the client area.
  return RECT{0, top, std::max<LONG>(client.right, state.horizontal_extent), top + state.item_height};
}

void paint_list_box(HWND hwnd, const ListBoxState& state, HDC hdc, const RECT& client) {
  const HWND color_source = state.combo ? state.combo : hwnd;
  // The text colour is read after the parent has been asked for the brush, so `normal_text` is the
  // colour the parent chose for this DC.
  FillRect(hdc, &client, control_brush(color_source, hdc, WM_CTLCOLORLISTBOX));
  const COLORREF normal_text = GetTextColor(hdc);
  HGDIOBJ old_font = SelectObject(hdc, font_or_system(state.font));
  const DWORD style = control_style(hwnd);
  for (int index = state.top; index < count(state); ++index) {
    const RECT rect = item_rect(hwnd, state, index);
    // Rows are laid out in order, so the first one starting below the client area ends the loop.
    if (rect.top >= client.bottom) break;
    const bool selected = is_selected(state, style, index);
    if (owner_drawn(style))
      draw_owner_item(hwnd, state, hdc, index, rect, selected);
    else
      draw_text_item(hwnd, state, hdc, index, rect, selected, normal_text);
    if (state.focused && index == state.caret && !owner_drawn(style)) DrawFocusRect(hdc, &rect);
  }
  SelectObject(hdc, old_font);
}

}  // namespace vwin::user
