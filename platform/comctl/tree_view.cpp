// The tree view (SysTreeView32): items with images from an image list, expanded and collapsed with the
// button before them (or a double click, or the arrow keys), selected by a click or the up and down
// keys with TVN_SELCHANGING / TVN_SELCHANGED.
#include <algorithm>
#include <optional>

#include "comctl/common.h"
#include "comctl/tree_view_state.h"
#include "user/user.h"

namespace vwin::comctl {
namespace {

int row_of(const TreeViewState& state, HTREEITEM item) {
  // The index is absolute among all shown rows, not relative to state.top. -1 means the item is
  // hidden inside a collapsed branch or is not in the tree.
  const std::vector<HTREEITEM> rows = visible_items(state);
  const auto it = std::find(rows.begin(), rows.end(), item);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

HTREEITEM hit_test(HWND hwnd, const TreeViewState& state, TVHITTESTINFO& info) {
  info.flags = TVHT_NOWHERE;
  info.hItem = nullptr;
  const std::vector<HTREEITEM> rows = visible_items(state);
  // The row is relative to the first shown row. Integer division truncates toward zero, so y = -5
  // would give row 0, which is why negative y is rejected separately below.
  const int row = info.pt.y / tree_row_height(state);
  if (info.pt.y < 0 || state.top + row >= static_cast<int>(rows.size())) return nullptr;
  info.hItem = rows[static_cast<std::size_t>(state.top + row)];
  // Geometry is in client coordinates, so it takes the relative row, while the list index adds
  // state.top.
  const TreeRow geometry = tree_row(hwnd, state, info.hItem, row);
  // The label is tested first, then the icon and the button. A point left of the button counts as
  // indent, and anything else on the row counts as right of the item.
  if (PtInRect(&geometry.label, info.pt))
    info.flags = TVHT_ONITEMLABEL;
  else if (PtInRect(&geometry.icon, info.pt))
    info.flags = TVHT_ONITEMICON;
  else if (PtInRect(&geometry.button, info.pt))
    info.flags = TVHT_ONITEMBUTTON;
  else
    info.flags = info.pt.x < geometry.button.left ? TVHT_ONITEMINDENT : TVHT_ONITEMRIGHT;
  return info.hItem;
}

LRESULT item_rect(HWND hwnd, const TreeViewState& state, BOOL text_only, RECT* rect) {
  if (!rect) return FALSE;
  // TVM_GETITEMRECT callers put the HTREEITEM in the RECT before sending, so the handle is read
  // from it and then overwritten with the result.
  const HTREEITEM item = *reinterpret_cast<HTREEITEM*>(rect);
  const int row = is_item(state, item) ? row_of(state, item) : -1;
  if (row < 0) return FALSE;
  // An item scrolled above the view gets a negative row and so a rectangle with negative y.
  const TreeRow geometry = tree_row(hwnd, state, item, row - state.top);
  *rect = text_only ? geometry.label : geometry.bounds;
  return TRUE;
}

void on_button_down(HWND hwnd, TreeViewState& state, POINT point) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Marks a press so that WM_LBUTTONUP sends NM_CLICK.
  state.pressed = true;
  TVHITTESTINFO hit{};
  hit.pt = point;
  const HTREEITEM item = hit_test(hwnd, state, hit);
  if (!item) return;
  // A click on the button toggles the item without selecting it. A click in the indent does
  // neither.
  if (hit.flags & TVHT_ONITEMBUTTON)
    expand(hwnd, state, item, TVE_TOGGLE);
  else if (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT))
    select(hwnd, state, item, TVC_BYMOUSE);
}

void on_double_click(HWND hwnd, TreeViewState& state, POINT point) {
  TVHITTESTINFO hit{};
  hit.pt = point;
  const HTREEITEM item = hit_test(hwnd, state, hit);
  // Clearing the press means the button-up that follows a double click sends no NM_CLICK.
  state.pressed = false;
  // NM_DBLCLK is sent even when no item was hit. A nonzero answer from the parent stops the
  // toggle.
  if (notify_parent(hwnd, NM_DBLCLK) == 0 && item && (hit.flags & TVHT_ONITEM)) expand(hwnd, state, item, TVE_TOGGLE);
}

void on_key(HWND hwnd, TreeViewState& state, WPARAM key) {
  HTREEITEM current = state.selected;
  // With nothing selected, any key, even one handled nowhere below, selects the first top-level
  // item and does nothing else.
  if (!current) {
    select(hwnd, state, next_tree_item(state, nullptr, TVGN_ROOT), TVC_BYKEYBOARD);
    return;
  }
  HTREEITEM target = nullptr;
  switch (key) {
    case VK_DOWN:
      target = next_tree_item(state, current, TVGN_NEXTVISIBLE);
      break;
    case VK_UP:
      target = next_tree_item(state, current, TVGN_PREVIOUSVISIBLE);
      break;
    case VK_RIGHT:
      // Right expands a collapsed item and moves to the first child of an expanded one. Expanding
      // leaves target null, so nothing is selected or scrolled.
      if (!(current->state & TVIS_EXPANDED))
        expand(hwnd, state, current, TVE_EXPAND);
      else
        target = next_tree_item(state, current, TVGN_CHILD);
      break;
    case VK_LEFT:
      // Left collapses an expanded item and otherwise moves to the parent. The parent is null for
      // a top-level item.
      if (current->state & TVIS_EXPANDED)
        expand(hwnd, state, current, TVE_COLLAPSE);
      else
        target = next_tree_item(state, current, TVGN_PARENT);
      break;
    default:
      return;
  }
  // The item is scrolled into view only when the selection actually moved, because the parent can
  // refuse it through TVN_SELCHANGING.
  if (target && select(hwnd, state, target, TVC_BYKEYBOARD)) ensure_tree_item_visible(hwnd, state, target);
}

// Returns nullopt for any message it does not handle, and tree_view_proc then passes that message
// to window_messages.
std::optional<LRESULT> item_messages(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, TreeViewState& state) {
  switch (message) {
    case TVM_INSERTITEMW: {
      const auto* insert = reinterpret_cast<const TVINSERTSTRUCTW*>(lparam);
      return reinterpret_cast<LRESULT>(insert ? insert_tree_item(hwnd, state, *insert) : nullptr);
    }
    case TVM_DELETEITEM:
      return delete_tree_item(hwnd, state, reinterpret_cast<HTREEITEM>(lparam));
    case TVM_GETITEMW:
      // A null lparam gives FALSE through the short circuit. The bool result becomes 0 or 1.
      return lparam && get_tree_item(state, *reinterpret_cast<TVITEMW*>(lparam));
    case TVM_SETITEMW:
      return lparam && set_tree_item(hwnd, state, *reinterpret_cast<const TVITEMW*>(lparam));
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(state.live.size());
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(
          next_tree_item(state, reinterpret_cast<HTREEITEM>(lparam), static_cast<UINT>(wparam)));
    case TVM_EXPAND:
      return expand(hwnd, state, reinterpret_cast<HTREEITEM>(lparam), static_cast<UINT>(wparam));
    case TVM_SELECTITEM:
      // Only the caret can be selected. TVGN_DROPHILITE and other codes fail.
      if (wparam != TVGN_CARET) return FALSE;
      return select(hwnd, state, reinterpret_cast<HTREEITEM>(lparam), TVC_UNKNOWN);
    case TVM_GETITEMRECT:
      return item_rect(hwnd, state, static_cast<BOOL>(wparam), reinterpret_cast<RECT*>(lparam));
    case TVM_HITTEST:
      return reinterpret_cast<LRESULT>(lparam ? hit_test(hwnd, state, *reinterpret_cast<TVHITTESTINFO*>(lparam))
                                              : nullptr);
    case TVM_ENSUREVISIBLE:
      if (!is_item(state, reinterpret_cast<HTREEITEM>(lparam))) return FALSE;
      ensure_tree_item_visible(hwnd, state, reinterpret_cast<HTREEITEM>(lparam));
      return TRUE;
    case TVM_GETINDENT:
      return state.indent;
    case TVM_SETINDENT:
      // Indents under 8 pixels are raised to 8.
      state.indent = std::max(static_cast<int>(wparam), 8);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TVM_SETIMAGELIST: {
      // TVSIL_STATE selects the state list, and any other wparam selects the normal list. The old
      // handle is returned to the caller.
      HIMAGELIST& slot = wparam == TVSIL_STATE ? state.state_images : state.images;
      const HIMAGELIST previous = slot;
      slot = reinterpret_cast<HIMAGELIST>(lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wparam == TVSIL_STATE ? state.state_images : state.images);
    default:
      return std::nullopt;
  }
}

LRESULT window_messages(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, TreeViewState& state) {
  // Decoded for every message but used only by the mouse button cases.
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_LBUTTONDOWN:
      on_button_down(hwnd, state, point);
      return 0;
    case WM_LBUTTONUP:
      if (state.pressed) notify_parent(hwnd, NM_CLICK);
      state.pressed = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      on_double_click(hwnd, state, point);
      return 0;
    case WM_KEYDOWN:
      on_key(hwnd, state, wparam);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass arrow keys and characters to the tree instead of using
      // them for dialog navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state.focused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, TRUE);
      notify_parent(hwnd, state.focused ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      // The new font is stored either way. The control repaints only when LOWORD(lparam) asks for
      // a redraw.
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_VSCROLL:
      on_tree_scroll(hwnd, state, wparam);
      return 0;
    case WM_MOUSEWHEEL:
      on_tree_wheel(hwnd, state, wparam);
      return 0;
    case WM_SIZE:
      update_tree_scroll(hwnd, state);
      return 0;
    case WM_PAINT:
      paint_tree_view(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      // Returning 1 skips background erasing, because paint_tree_view fills the whole client area
      // itself.
      return 1;
    case WM_DESTROY:
      // Deleting every item sends the parent a TVN_DELETEITEM for each one before the window goes
      // away.
      delete_tree_item(hwnd, state, TVI_ROOT);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

// Messages after which other rows may be shown, so the scroll bar is fitted again.
bool changes_rows(UINT message) {
  switch (message) {
    case TVM_INSERTITEMW:
    case TVM_DELETEITEM:
    case TVM_EXPAND:
    case TVM_SETIMAGELIST:
    case WM_SETFONT:
    // The mouse and key messages are listed because they can expand or collapse items.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT CALLBACK tree_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto tree = user::control_of<TreeViewState>(hwnd);
  // A window with no TreeViewState attached gets default handling for every message.
  if (!tree) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (const auto result = item_messages(hwnd, message, wparam, lparam, *tree)) {
    // The scroll bar is refitted after the message is handled on both paths, so it reflects the
    // new set of shown rows.
    if (changes_rows(message)) update_tree_scroll(hwnd, *tree);
    return *result;
  }
  const LRESULT result = window_messages(hwnd, message, wparam, lparam, *tree);
  if (changes_rows(message)) update_tree_scroll(hwnd, *tree);
  return result;
}

}  // namespace vwin::comctl
