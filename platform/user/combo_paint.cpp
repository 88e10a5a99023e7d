// Painting a combo box: the sunken field, the arrow button, and for a drop-down list the selected text,
// highlighted while the combo has the focus and the list is closed.
#include "user/classic_draw.h"
#include "user/combo_box_state.h"
#include "user/control.h"

namespace vwin::user {

void paint_combo(HWND hwnd, const ComboState& state, HDC hdc, const RECT& client) {
  const bool enabled = control_enabled(hwnd);
  RECT field{client.left, client.top, client.right, client.top + state.field_height};
  if (combo_kind(hwnd) == ComboKind::simple) field.bottom = client.bottom;
  // Combos with an edit ask for edit colours; a drop-down list asks for listbox colours, or static
  // ones when disabled.
  const UINT message = state.edit ? WM_CTLCOLOREDIT : (enabled ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC);
  HBRUSH brush = control_brush(hwnd, hdc, message);
  // For a simple combo only the colour message goes out; no field is drawn.
  if (combo_kind(hwnd) == ComboKind::simple) return;
  RECT inner = field;
  // BF_ADJUST shrinks inner to the area inside the sunken edge.
  DrawEdge(hdc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(hdc, &inner, enabled ? brush : GetSysColorBrush(COLOR_3DFACE));
  RECT button = combo_button_rect(hwnd, state);
  DrawFrameControl(hdc, &button, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (state.button_pressed || state.dropped ? DFCS_PUSHED | DFCS_FLAT : 0) |
                       (enabled ? 0 : DFCS_INACTIVE));
  // With an edit, the edit paints the text.
  if (state.edit) return;
  RECT text{inner.left + 1, inner.top + 1, button.left - 1, inner.bottom - 1};
  // The highlight shows only while focused with the list closed, as the open list shows the
  // selection itself.
  const bool highlighted = state.focused && !state.dropped && enabled;
  if (highlighted) FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
  HGDIOBJ old_font = SelectObject(hdc, font_or_system(state.font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(!enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::u16string label = selected_text(state);
  RECT area = text;
  area.left += 2;
  DrawTextW(hdc, label.c_str(), static_cast<int>(label.size()), &area,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The focus rectangle is drawn on the highlighted area, not the inset text area.
  if (highlighted) DrawFocusRect(hdc, &text);
  SelectObject(hdc, old_font);
}

}  // namespace vwin::user
