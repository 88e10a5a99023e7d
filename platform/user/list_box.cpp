// The ListBox class (and ComboLBox, the list of a combo box): sorted or ordered strings with item data,
// single, multiple or extended selection, keyboard and mouse selection with LBN_SELCHANGE and
// LBN_DBLCLK (with LBS_NOTIFY), scrolling, the horizontal extent, and the integral height.
#include <algorithm>

#include "base/base.h"
#include "user/combo_internal.h"
#include "user/control.h"
#include "user/def_window_proc.h"
#include "user/list_box_input.h"
#include "user/list_box_paint.h"
#include "user/messages.h"
#include "user/system_classes.h"

namespace vwin::user {
namespace {

// Strings are kept unless the list is owner-drawn without LBS_HASSTRINGS; in that case the lparam
// of add and find messages is item data, not text.
bool keeps_strings(DWORD style) {
  return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

// For data-only lists, stores lparam in `data` and returns an empty string; otherwise reads lparam
// as a null-terminated wide string.
std::u16string string_argument(DWORD style, LPARAM lparam, ULONG_PTR& data) {
  if (!keeps_strings(style)) {
    data = static_cast<ULONG_PTR>(lparam);
    return {};
  }
  return std::u16string(wview(reinterpret_cast<const WCHAR*>(lparam)));
}

LRESULT add_string(HWND hwnd, ListBoxState& state, WPARAM wparam, LPARAM lparam, bool at_index) {
  const DWORD style = control_style(hwnd);
  ListItem item;
  item.text = string_argument(style, lparam, item.data);
  // LB_ADDSTRING places the item by insertion_index; LB_INSERTSTRING takes wparam as the position,
  // with -1 meaning append.
  int index = at_index ? static_cast<int>(wparam) : insertion_index(state, style, item.text);
  if (at_index && index == -1) index = count(state);
  // An index equal to the count appends, while anything below zero or past it is LB_ERR. For
  // example, with 3 items index 3 inserts last and 4 fails.
  if (index < 0 || index > count(state)) return LB_ERR;
  insert_item(state, index, std::move(item));
  // list_changed refits the height, clamps the top item, resets the scroll bars and repaints; each
  // content change here goes through it.
  list_changed(hwnd, state);
  return index;
}

LRESULT delete_string(HWND hwnd, ListBoxState& state, WPARAM wparam) {
  const int index = static_cast<int>(wparam);
  if (!valid(state, index)) return LB_ERR;
  delete_item(state, index);
  list_changed(hwnd, state);
  // Returns the new count, so deleting one of 5 items gives 4.
  return count(state);
}

LRESULT reset(HWND hwnd, ListBoxState& state) {
  state.items.clear();
  // -1 marks no selection, no caret and no anchor; the view returns to the first row.
  state.selected = state.caret = state.anchor = -1;
  state.top = 0;
  list_changed(hwnd, state);
  return 0;
}

LRESULT get_text(const ListBoxState& state, DWORD style, WPARAM wparam, LPARAM lparam, bool length_only) {
  const int index = static_cast<int>(wparam);
  if (!valid(state, index)) return LB_ERR;
  const ListItem& item = state.items[static_cast<std::size_t>(index)];
  if (!keeps_strings(style)) {
    // Data-only lists hand back the item data through lparam and report its size rather than a
    // text length.
    if (length_only) return sizeof(ULONG_PTR);
    if (lparam) *reinterpret_cast<ULONG_PTR*>(lparam) = item.data;
    return sizeof(ULONG_PTR);
  }
  if (length_only) return static_cast<LRESULT>(item.text.size());
  // Copies the text and a terminating zero; no buffer size is passed, so the caller sizes the
  // buffer from LB_GETTEXTLEN.
  if (!lparam) return LB_ERR;
  auto* buffer = reinterpret_cast<WCHAR*>(lparam);
  std::copy(item.text.begin(), item.text.end(), buffer);
  buffer[item.text.size()] = 0;
  return static_cast<LRESULT>(item.text.size());
}

LRESULT set_cursel(HWND hwnd, ListBoxState& state, WPARAM wparam) {
  const DWORD style = control_style(hwnd);
  // Only single-selection lists accept LB_SETCURSEL; multiple and extended lists are driven with
  // LB_SETSEL.
  if (selection_kind(style) != Selection::single) return LB_ERR;
  const int index = static_cast<int>(wparam);
  if (index != -1 && !valid(state, index)) return LB_ERR;
  state.selected = index;
  if (index >= 0) {
    state.caret = index;
    show_item(hwnd, state, index);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  // Passing -1 clears the selection, leaves the caret where it was, and still returns LB_ERR.
  return index == -1 ? LB_ERR : index;
}

LRESULT set_sel(HWND hwnd, ListBoxState& state, WPARAM wparam, LPARAM lparam) {
  const DWORD style = control_style(hwnd);
  // LB_SETSEL takes wparam as select or deselect and lparam as the item; -1 applies the choice to
  // every item without moving the caret.
  if (selection_kind(style) == Selection::single || selection_kind(style) == Selection::none) return LB_ERR;
  const int index = static_cast<int>(lparam);
  if (index == -1) {
    for (ListItem& item : state.items) item.selected = wparam != 0;
  } else if (valid(state, index)) {
    set_selected(state, index, wparam != 0);
    state.caret = index;
  } else {
    return LB_ERR;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT select_range(HWND hwnd, ListBoxState& state, bool select, int first, int last) {
  if (selection_kind(control_style(hwnd)) == Selection::single) return LB_ERR;
  // The range ends may come in either order and are clipped to existing items. For example, (5, 2)
  // on a 4-item list is swapped to (2, 5) and touches items 2 and 3.
  if (first > last) std::swap(first, last);
  for (int index = std::max(first, 0); index <= std::min(last, count(state) - 1); ++index)
    set_selected(state, index, select);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT get_sel_items(const ListBoxState& state, DWORD style, WPARAM wparam, LPARAM lparam) {
  if (selection_kind(style) == Selection::single) return LB_ERR;
  const std::vector<int> selected = selected_items(state, style);
  // At most wparam indices are copied and that number is returned; a null buffer copies nothing
  // but still returns min(selected count, wparam).
  const std::size_t n = std::min<std::size_t>(selected.size(), wparam);
  auto* out = reinterpret_cast<int*>(lparam);
  for (std::size_t i = 0; out && i < n; ++i) out[i] = selected[i];
  return static_cast<LRESULT>(n);
}

LRESULT find(const ListBoxState& state, DWORD style, WPARAM wparam, LPARAM lparam, bool exact) {
  // Data-only lists compare lparam with each item's data from the first item on; the start index
  // in wparam is not used.
  if (!keeps_strings(style)) {
    for (int i = 0; i < count(state); ++i)
      if (state.items[static_cast<std::size_t>(i)].data == static_cast<ULONG_PTR>(lparam)) return i;
    return LB_ERR;
  }
  // String lists pass wparam as the start index to find_item; `exact` separates LB_FINDSTRINGEXACT
  // from LB_FINDSTRING.
  const int found = find_item(state, static_cast<int>(wparam), wview(reinterpret_cast<const WCHAR*>(lparam)), exact);
  return found < 0 ? LB_ERR : found;
}

LRESULT select_string(HWND hwnd, ListBoxState& state, WPARAM wparam, LPARAM lparam) {
  // Searches without exact matching, then selects the found item in the way the list's selection
  // kind allows.
  const LRESULT found = find(state, control_style(hwnd), wparam, lparam, false);
  if (found == LB_ERR) return LB_ERR;
  if (selection_kind(control_style(hwnd)) == Selection::single)
    set_cursel(hwnd, state, static_cast<WPARAM>(found));
  else
    set_sel(hwnd, state, TRUE, found);
  return found;
}

LRESULT item_from_point(HWND hwnd, const ListBoxState& state, LPARAM lparam) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const int index = item_at(state, point, true);
  // The low word is the nearest item, clamped into range, or 0 for an empty list; the high word is
  // 1 when the point is outside the client area or past the last item. For example, with 3 items
  // of height 16, top 0 and y 60, the nearest index is 3 clamped to 2, and the exact lookup fails,
  // so the result is MAKELONG(2, 1).
  const bool outside = !PtInRect(&client, point) || !valid(state, item_at(state, point, false));
  return MAKELONG(std::max(index, 0), outside ? 1 : 0);
}

LRESULT on_data_message(HWND hwnd, ListBoxState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  const int index = static_cast<int>(wparam);
  switch (message) {
    case LB_SETITEMDATA:
      if (!valid(state, index)) return LB_ERR;
      state.items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lparam);
      return TRUE;
    case LB_GETITEMDATA:
      return valid(state, index) ? static_cast<LRESULT>(state.items[static_cast<std::size_t>(index)].data) : LB_ERR;
    case LB_SETTOPINDEX:
      // Index 0 is accepted even on an empty list; list_changed then clamps top to what fits.
      if (!valid(state, index) && index != 0) return LB_ERR;
      state.top = std::max(0, index);
      list_changed(hwnd, state);
      return 0;
    case LB_GETTOPINDEX:
      return state.top;
    case LB_GETITEMRECT:
      // Item 0 of an empty list still yields a rectangle, so a caller can size the first row
      // before any item exists.
      if (!valid(state, index) && !(index == 0 && count(state) == 0)) return LB_ERR;
      if (lparam) *reinterpret_cast<RECT*>(lparam) = item_rect(hwnd, state, index);
      return 1;
    case LB_SETITEMHEIGHT:
      // Only the low word of lparam is read; values below 1 become 1 so the row height stays
      // positive.
      state.item_height = std::max(1, static_cast<int>(LOWORD(lparam)));
      list_changed(hwnd, state);
      return 0;
    case LB_GETITEMHEIGHT:
      return state.item_height;
    case LB_SETHORIZONTALEXTENT:
      // The extent in pixels arrives in wparam; update_scroll_bars turns it into the horizontal
      // range.
      state.horizontal_extent = index;
      list_changed(hwnd, state);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return state.horizontal_extent;
    case LB_ITEMFROMPOINT:
      return item_from_point(hwnd, state, lparam);
    case LB_SETCARETINDEX:
      if (!valid(state, index)) return LB_ERR;
      state.caret = index;
      show_item(hwnd, state, index);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETCARETINDEX:
      return state.caret;
    case LB_SETANCHORINDEX:
      state.anchor = index;
      return 0;
    case LB_GETANCHORINDEX:
      return state.anchor;
    case LB_INITSTORAGE:
      // Nothing is reserved; the reply is the current count plus the number asked for.
      return static_cast<LRESULT>(state.items.size() + wparam);
    case LB_SETTABSTOPS:
      return TRUE;
    case LB_SETLOCALE:
    case LB_GETLOCALE:
      // The locale is fixed: both set and get answer the same value.
      return 0x0409;
    default:
      return LB_ERR;
  }
}

LRESULT on_list_message(HWND hwnd, ListBoxState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  const DWORD style = control_style(hwnd);
  switch (message) {
    case LB_ADDSTRING:
      return add_string(hwnd, state, wparam, lparam, false);
    case LB_INSERTSTRING:
      return add_string(hwnd, state, wparam, lparam, true);
    case LB_DELETESTRING:
      return delete_string(hwnd, state, wparam);
    case LB_RESETCONTENT:
      return reset(hwnd, state);
    case LB_GETCOUNT:
      return count(state);
    case LB_GETTEXT:
      return get_text(state, style, wparam, lparam, false);
    case LB_GETTEXTLEN:
      return get_text(state, style, wparam, lparam, true);
    case LB_SETCURSEL:
      return set_cursel(hwnd, state, wparam);
    case LB_GETCURSEL:
      // Multiple and extended lists have no single selected item, so they report the caret.
      if (selection_kind(style) == Selection::single) return state.selected;
      return state.caret;
    case LB_SETSEL:
      return set_sel(hwnd, state, wparam, lparam);
    case LB_GETSEL:
      return valid(state, static_cast<int>(wparam)) ? (is_selected(state, style, static_cast<int>(wparam)) ? 1 : 0)
                                                    : LB_ERR;
    case LB_GETSELCOUNT:
      return selection_kind(style) == Selection::single ? LB_ERR
                                                        : static_cast<LRESULT>(selected_items(state, style).size());
    case LB_GETSELITEMS:
      return get_sel_items(state, style, wparam, lparam);
    case LB_SELITEMRANGE:
      // The low and high words of lparam are the range ends, and wparam selects or deselects.
      return select_range(hwnd, state, wparam != 0, LOWORD(lparam), HIWORD(lparam));
    case LB_SELITEMRANGEEX:
      // wparam <= lparam selects the range, and reversed ends deselect it; select_range reorders
      // the ends either way. For example, (4, 1) deselects items 1 to 4.
      return select_range(hwnd, state, static_cast<int>(wparam) <= static_cast<int>(lparam), static_cast<int>(wparam),
                          static_cast<int>(lparam));
    case LB_FINDSTRING:
      return find(state, style, wparam, lparam, false);
    case LB_FINDSTRINGEXACT:
      return find(state, style, wparam, lparam, true);
    case LB_SELECTSTRING:
      return select_string(hwnd, state, wparam, lparam);
    default:
      return on_data_message(hwnd, state, message, wparam, lparam);
  }
}

LRESULT on_create(HWND hwnd, ListBoxState& state, const CREATESTRUCTW* cs) {
  const DWORD style = control_style(hwnd);
  // Scroll bars are kept only when created with WS_VSCROLL or WS_HSCROLL; update_scroll_bars reads
  // these flags.
  state.wants_vertical_bar = style & WS_VSCROLL;
  state.wants_horizontal_bar = style & WS_HSCROLL;
  state.item_height = font_height(state.font);
  // A combo's list gets the combo handle through lpCreateParams; a non-null `combo` changes
  // notification, focus and mouse handling throughout.
  if (cs && (style & LBS_COMBOBOX)) state.combo = static_cast<HWND>(cs->lpCreateParams);
  list_changed(hwnd, state);
  return 0;
}

LRESULT on_focus(HWND hwnd, ListBoxState& state, bool focused) {
  state.focused = focused;
  // On the first focus the caret lands on the selection, or on item 0 when nothing is selected.
  if (focused && state.caret < 0 && count(state) > 0) state.caret = std::max(state.selected, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
  // A combo's list sends no LBN_SETFOCUS or LBN_KILLFOCUS.
  if ((control_style(hwnd) & LBS_NOTIFY) && !state.combo) notify_parent(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
  return 0;
}

}  // namespace

LRESULT CALLBACK list_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto control = control_of<ListBoxState>(hwnd);
  // Without control state, every message gets default processing.
  if (!control) return default_window_proc(hwnd, message, wparam, lparam);
  ListBoxState& state = *control;
  switch (message) {
    case WM_CREATE:
      return on_create(hwnd, state, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass arrows and characters to the list instead of using them
      // for dialog navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return on_focus(hwnd, state, message == WM_SETFOCUS);
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      state.item_height = font_height(state.font);
      list_changed(hwnd, state);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_ERASEBKGND:
      // Erasing is left to WM_PAINT; returning 1 reports the background as done.
      return 1;
    case WM_PAINT:
      paint_control(hwnd, [&](HDC hdc, const RECT& client) { paint_list_box(hwnd, state, hdc, client); });
      return 0;
    case WM_SIZE:
      // Records the height a caller asked for, unless the resize came from fit_integral_height
      // itself (`sizing` set), so the rounded height never replaces the request.
      if (!state.sizing) state.requested_height = HIWORD(lparam);
      list_changed(hwnd, state);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_MOUSEACTIVATE:
      // Clicks on a combo's list do not activate it.
      if (state.combo) return MA_NOACTIVATE;
      return default_window_proc(hwnd, message, wparam, lparam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_CAPTURECHANGED:
      return list_box_mouse(hwnd, state, message, wparam, lparam);
    case WM_KEYDOWN:
    case WM_CHAR:
      // F1 asks for help: the default processing sends WM_HELP.
      if (message == WM_KEYDOWN && wparam == VK_F1) return default_window_proc(hwnd, message, wparam, lparam);
      return list_box_key(hwnd, state, message, wparam);
    case WM_VSCROLL:
    case WM_HSCROLL:
      return list_box_scroll(hwnd, state, message, wparam);
    default:
      // LB_ messages in this range go to on_list_message, which passes the ones it does not handle
      // on to on_data_message.
      if (message >= LB_ADDSTRING && message <= LB_INITSTORAGE)
        return on_list_message(hwnd, state, message, wparam, lparam);
      return default_window_proc(hwnd, message, wparam, lparam);
  }
}

}  // namespace vwin::user
