// The list view (SysListView32) in report and list views: items with subitem texts, columns, check boxes
// (LVS_EX_CHECKBOXES: state image 1 unchecked, 2 checked), single or multiple selection, full-row
// selection, and LVN_ITEMCHANGING / LVN_ITEMCHANGED around every change of an item.
#include <optional>

#include "comctl/common.h"
#include "comctl/list_view_state.h"
#include "user/user.h"

namespace vwin::comctl {
namespace {

template <typename T>
T* pointer(LPARAM lparam) {
  return reinterpret_cast<T*>(lparam);
}

LRESULT set_image_list(HWND hwnd, ListViewState& state, WPARAM which, HIMAGELIST list) {
  // LVSIL_SMALL and LVSIL_STATE pick their slots; any other value picks the normal list. The
  // replaced list is returned and the view repainted.
  HIMAGELIST* slot = which == LVSIL_SMALL   ? &state.small_images
                     : which == LVSIL_STATE ? &state.state_images
                                            : &state.normal_images;
  HIMAGELIST previous = *slot;
  *slot = list;
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT item_text(ListViewState& state, WPARAM index, LVITEMW* item) {
  if (!item) return 0;
  // Reuses get_item with a text-only mask; a null item or a failed get_item gives 0.
  item->mask = LVIF_TEXT;
  item->iItem = static_cast<int>(index);
  if (!get_item(state, *item)) return 0;
  int length = 0;
  while (item->pszText && length < item->cchTextMax && item->pszText[length]) ++length;
  return length;
}

LRESULT set_item_text(HWND hwnd, ListViewState& state, WPARAM index, const LVITEMW* source) {
  if (!source) return FALSE;
  // A copy is changed, so the caller's mask and iItem stay as they were; wparam supplies the item
  // index.
  LVITEMW item = *source;
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(index);
  return set_item(hwnd, state, item);
}

LRESULT get_item_rect(HWND hwnd, const ListViewState& state, WPARAM index, RECT* rect) {
  if (!rect || index >= state.items.size()) return FALSE;
  *rect = item_rect(hwnd, state, static_cast<int>(index), rect->left);
  return TRUE;
}

LRESULT selected_count(const ListViewState& state) {
  LRESULT count = 0;
  for (const ListItem& item : state.items) count += (item.state & LVIS_SELECTED) ? 1 : 0;
  return count;
}

LRESULT column_width(const ListViewState& state, WPARAM index) {
  return index < state.columns.size() ? state.columns[index].width : 0;
}

LRESULT set_column_width(HWND hwnd, ListViewState& state, WPARAM index, LPARAM width) {
  if (index >= state.columns.size()) return FALSE;
  // The low word is sign-extended, so 0xFFFF becomes -1.
  state.columns[index].width = static_cast<int>(static_cast<short>(LOWORD(width)));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT delete_column(HWND hwnd, ListViewState& state, WPARAM index) {
  if (index >= state.columns.size()) return FALSE;
  state.columns.erase(state.columns.begin() + static_cast<std::ptrdiff_t>(index));
  // Removing column 0 keeps each item's texts; for other columns the text at that index is erased
  // where the item has one, and later texts move left.
  for (ListItem& item : state.items)
    if (index > 0 && index < item.texts.size())
      item.texts.erase(item.texts.begin() + static_cast<std::ptrdiff_t>(index));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

void focus_changed(HWND hwnd, ListViewState& state, bool focused) {
  // Repaints the view and tells the parent NM_SETFOCUS or NM_KILLFOCUS.
  state.focused = focused;
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_parent(hwnd, focused ? NM_SETFOCUS : NM_KILLFOCUS);
}

// Returns nullopt for any message it does not handle, so list_view_proc tries the next group.
std::optional<LRESULT> messages(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, ListViewState& state) {
  switch (message) {
    case LVM_INSERTITEMW:
      // A null item makes insertion give -1; results combined with && come back as 0 or 1.
      return pointer<LVITEMW>(lparam) ? insert_item(hwnd, state, *pointer<LVITEMW>(lparam)) : -1;
    case LVM_SETITEMW:
      return pointer<LVITEMW>(lparam) && set_item(hwnd, state, *pointer<LVITEMW>(lparam));
    case LVM_GETITEMW:
      return pointer<LVITEMW>(lparam) && get_item(state, *pointer<LVITEMW>(lparam));
    case LVM_GETITEMTEXTW:
      return item_text(state, wparam, pointer<LVITEMW>(lparam));
    case LVM_SETITEMTEXTW:
      return set_item_text(hwnd, state, wparam, pointer<LVITEMW>(lparam));
    case LVM_DELETEITEM:
      return delete_item(hwnd, state, static_cast<int>(wparam));
    case LVM_DELETEALLITEMS:
      delete_all_items(hwnd, state);
      return TRUE;
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case LVM_SETITEMSTATE:
      return pointer<LVITEMW>(lparam) &&
             set_item_state(hwnd, state, static_cast<int>(wparam), pointer<LVITEMW>(lparam)->state,
                            pointer<LVITEMW>(lparam)->stateMask);
    case LVM_GETITEMSTATE:
      // Only the bits in lparam are returned; an index past the end gives 0.
      return wparam < state.items.size() ? state.items[wparam].state & static_cast<UINT>(lparam) : 0;
    case LVM_GETNEXTITEM:
      return next_item(state, static_cast<int>(wparam), static_cast<UINT>(lparam));
    case LVM_GETSELECTEDCOUNT:
      return selected_count(state);
    case LVM_GETITEMRECT:
      return get_item_rect(hwnd, state, wparam, pointer<RECT>(lparam));
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
      // Both hit tests share one handler; a null info gives -1.
      return pointer<LVHITTESTINFO>(lparam) ? hit_test(hwnd, state, *pointer<LVHITTESTINFO>(lparam)) : -1;
    case LVM_ENSUREVISIBLE:
      ensure_visible(hwnd, state, static_cast<int>(wparam));
      return TRUE;
    case LVM_GETTOPINDEX:
      return state.top;
    default:
      return std::nullopt;
  }
}

// Like messages: nullopt means this group does not handle the message.
std::optional<LRESULT> column_messages(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, ListViewState& state) {
  switch (message) {
    case LVM_INSERTCOLUMNW:
      return pointer<LVCOLUMNW>(lparam) ? insert_column(state, static_cast<int>(wparam), *pointer<LVCOLUMNW>(lparam))
                                        : -1;
    case LVM_GETCOLUMNW:
      return pointer<LVCOLUMNW>(lparam) && get_column(state, static_cast<int>(wparam), *pointer<LVCOLUMNW>(lparam));
    case LVM_SETCOLUMNW:
      return pointer<LVCOLUMNW>(lparam) && set_column(state, static_cast<int>(wparam), *pointer<LVCOLUMNW>(lparam));
    case LVM_DELETECOLUMN:
      return delete_column(hwnd, state, wparam);
    case LVM_GETCOLUMNWIDTH:
      return column_width(state, wparam);
    case LVM_SETCOLUMNWIDTH:
      return set_column_width(hwnd, state, wparam, lparam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return set_extended_style(hwnd, state, static_cast<DWORD>(wparam), static_cast<DWORD>(lparam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return state.extended;
    case LVM_SETIMAGELIST:
      return set_image_list(hwnd, state, wparam, reinterpret_cast<HIMAGELIST>(lparam));
    default:
      return std::nullopt;
  }
}

LRESULT window_messages(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, ListViewState& state) {
  // Decoded for every message, but only the mouse cases use it.
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_LBUTTONDOWN:
      on_button_down(hwnd, state, point, wparam);
      return 0;
    case WM_LBUTTONUP:
      on_button_up(hwnd, state, point);
      return 0;
    case WM_LBUTTONDBLCLK:
      on_double_click(hwnd, state, point);
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_F1) return DefWindowProcW(hwnd, message, wparam, lparam);  // help: sends WM_HELP
      on_key(hwnd, state, wparam);
      return 0;
    case WM_GETDLGCODE:
      // Arrows and characters stay with the list instead of moving focus in a dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      focus_changed(hwnd, state, true);
      return 0;
    case WM_KILLFOCUS:
      focus_changed(hwnd, state, false);
      return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      // Repaints only when the low word of lparam asks for it.
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_PAINT:
      paint_list_view(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased without drawing it.
      return 1;
    case WM_DESTROY:
      delete_all_items(hwnd, state);
      // Owned lists are destroyed unless LVS_SHAREIMAGELISTS is set; ImageList_Destroy returns
      // FALSE for a null slot, and all slots are cleared either way.
      if (!(GetWindowLongW(hwnd, GWL_STYLE) & LVS_SHAREIMAGELISTS)) {
        ImageList_Destroy(state.small_images);
        ImageList_Destroy(state.normal_images);
        ImageList_Destroy(state.state_images);
      }
      state.small_images = state.normal_images = state.state_images = nullptr;
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

LRESULT CALLBACK list_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto list = user::control_of<ListViewState>(hwnd);
  // A window without state is left to DefWindowProcW; otherwise item, column and window messages
  // are tried in that order.
  if (!list) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (const auto result = messages(hwnd, message, wparam, lparam, *list)) return *result;
  if (const auto result = column_messages(hwnd, message, wparam, lparam, *list)) return *result;
  return window_messages(hwnd, message, wparam, lparam, *list);
}

}  // namespace vwin::comctl
