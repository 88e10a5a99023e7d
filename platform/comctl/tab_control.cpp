// The tab control (SysTabControl32): a row of tabs above a display area (rows with TCS_MULTILINE). Clicking a tab or
// pressing an arrow key asks the parent with TCN_SELCHANGING (which may refuse) and then tells it TCN_SELCHANGE.
#include <algorithm>
#include <vector>

#include "comctl/common.h"
#include "comctl/tab_layout.h"
#include "user/user.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

using user::Control;
using user::control_of;

// One tab: its label, image index (starting at -1), caller data and TCIS_ state bits.
struct TabItem {
  std::u16string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

struct TabState : user::ControlState {
  std::vector<TabItem> items;
  // Index of the selected tab, or -1 with no selection.
  int current = -1;
  HFONT font = nullptr;
};

// Tab rectangles come from the texts, font and selected tab, recomputed on each call.
TabMetrics metrics_of(HWND hwnd, const TabState& state) {
  std::vector<std::u16string_view> texts;
  for (const TabItem& item : state.items) texts.push_back(item.text);
  return tab_metrics(hwnd, state.font, texts, state.current);
}

bool valid(const TabState& state, WPARAM index) {
  // WPARAM is unsigned, so an index of -1 wraps to a huge value and is rejected.
  return index < state.items.size();
}

void apply_item(TabItem& item, const TCITEMW& source) {
  if ((source.mask & TCIF_TEXT) && source.pszText) item.text = source.pszText;
  if (source.mask & TCIF_IMAGE) item.image = source.iImage;
  if (source.mask & TCIF_PARAM) item.param = source.lParam;
  // Only the bits in dwStateMask change: with mask 3, old state 5 and dwState 2, the result is 6.
  if (source.mask & TCIF_STATE) item.state = (item.state & ~source.dwStateMask) | (source.dwState & source.dwStateMask);
}

LRESULT insert_item(HWND hwnd, TabState& state, WPARAM index, const TCITEMW* source) {
  if (!source) return -1;
  // An index past the end appends: inserting at 10 into three items uses 3.
  const std::size_t at = std::min<std::size_t>(index, state.items.size());
  TabItem item;
  apply_item(item, *source);
  state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  // The first item becomes selected; an insert at or before the selection shifts it: selection 1,
  // insert at 0, gives 2.
  if (state.items.size() == 1)
    state.current = 0;
  else if (state.current >= static_cast<int>(at))
    ++state.current;
  InvalidateRect(hwnd, nullptr, TRUE);
  // Returns the index actually used.
  return static_cast<LRESULT>(at);
}

LRESULT get_item(const TabState& state, WPARAM index, TCITEMW* target) {
  if (!target || !valid(state, index)) return FALSE;
  const TabItem& item = state.items[index];
  if (target->mask & TCIF_TEXT) copy_text(item.text, target->pszText, target->cchTextMax);
  if (target->mask & TCIF_IMAGE) target->iImage = item.image;
  if (target->mask & TCIF_PARAM) target->lParam = item.param;
  // Only the state bits asked for in dwStateMask are returned.
  if (target->mask & TCIF_STATE) target->dwState = item.state & target->dwStateMask;
  return TRUE;
}

LRESULT delete_item(HWND hwnd, TabState& state, WPARAM index) {
  if (!valid(state, index)) return FALSE;
  state.items.erase(state.items.begin() + static_cast<std::ptrdiff_t>(index));
  // Deleting the selected tab leaves no selection and sends no notification; a selection after it
  // moves down one.
  if (state.current == static_cast<int>(index))
    state.current = -1;
  else if (state.current > static_cast<int>(index))
    --state.current;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT set_current(HWND hwnd, TabState& state, WPARAM index) {
  // Returns the previous selection, or -1 without change for a bad index; unlike a click, no TCN_
  // notifications are sent.
  if (!valid(state, index)) return -1;
  const int previous = state.current;
  state.current = static_cast<int>(index);
  InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

// A person's choice of another tab: the parent may refuse it.
void choose(HWND hwnd, const Control<TabState>& tab, int index) {
  // -1 comes from a click off every tab or Left on tab 0, and reselecting the current tab does
  // nothing; Right on the last tab fails valid.
  if (index < 0 || index == tab->current || !valid(*tab, static_cast<WPARAM>(index))) return;
  // A nonzero answer to TCN_SELCHANGING keeps the current tab.
  if (notify_parent(hwnd, TCN_SELCHANGING)) return;
  set_current(hwnd, *tab, static_cast<WPARAM>(index));
  notify_parent(hwnd, TCN_SELCHANGE);
}

int hit_test(HWND hwnd, const TabState& state, POINT point) {
  const TabMetrics metrics = metrics_of(hwnd, state);
  for (std::size_t i = 0; i < metrics.items.size(); ++i)
    if (PtInRect(&metrics.items[i], point)) return static_cast<int>(i);
  return -1;
}

LRESULT hit_test_message(HWND hwnd, const TabState& state, TCHITTESTINFO* info) {
  if (!info) return -1;
  const int index = hit_test(hwnd, state, info->pt);
  info->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
  return index;
}

void on_click(HWND hwnd, const Control<TabState>& tab, LPARAM lparam) {
  if (!(GetWindowLongW(hwnd, GWL_STYLE) & TCS_FOCUSNEVER)) SetFocus(hwnd);
  choose(hwnd, tab, hit_test(hwnd, *tab, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}));
  // NM_CLICK follows every click, even one that missed or was refused.
  notify_parent(hwnd, NM_CLICK);
}

void on_key(HWND hwnd, const Control<TabState>& tab, WPARAM key) {
  // Arrows move one tab with no wrap-around, going through the same refusable choice as a click.
  if (key == VK_LEFT) choose(hwnd, tab, tab->current - 1);
  if (key == VK_RIGHT) choose(hwnd, tab, tab->current + 1);
}

LRESULT item_rect(HWND hwnd, const TabState& state, WPARAM index, RECT* rect) {
  if (!rect || !valid(state, index)) return FALSE;
  *rect = metrics_of(hwnd, state).items[index];
  return TRUE;
}

LRESULT adjust_rect(HWND hwnd, const TabState& state, BOOL larger, RECT* rect) {
  // TRUE grows a display rect to the control's full rect; FALSE shrinks a window rect to the
  // display area.
  if (rect) adjust_tab_rect(metrics_of(hwnd, state), larger != FALSE, *rect);
  return 0;
}

void paint(HWND hwnd, const TabState& state) {
  user::paint_control(hwnd, [&](HDC hdc, RECT client) {
    std::vector<std::u16string_view> texts;
    for (const TabItem& item : state.items) texts.push_back(item.text);
    // Each paint recomputes the metrics and draws in the enabled or disabled look.
    paint_tabs(hdc, client, metrics_of(hwnd, state), texts, state.current, state.font, IsWindowEnabled(hwnd));
  });
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const Control<TabState>& tab) {
  switch (message) {
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(tab->items.size());
    case TCM_INSERTITEMW:
      return insert_item(hwnd, *tab, wparam, reinterpret_cast<const TCITEMW*>(lparam));
    case TCM_SETITEMW: {
      const auto* source = reinterpret_cast<const TCITEMW*>(lparam);
      if (!source || !valid(*tab, wparam)) return FALSE;
      // TCM_SETITEMW changes only the masked fields and keeps the selection.
      apply_item(tab->items[wparam], *source);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETITEMW:
      return get_item(*tab, wparam, reinterpret_cast<TCITEMW*>(lparam));
    case TCM_DELETEITEM:
      return delete_item(hwnd, *tab, wparam);
    case TCM_DELETEALLITEMS:
      // Clears every tab and the selection without notifying the parent.
      tab->items.clear();
      tab->current = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL:
      return tab->current;
    case TCM_SETCURSEL:
      return set_current(hwnd, *tab, wparam);
    case TCM_GETITEMRECT:
      return item_rect(hwnd, *tab, wparam, reinterpret_cast<RECT*>(lparam));
    case TCM_HITTEST:
      return hit_test_message(hwnd, *tab, reinterpret_cast<TCHITTESTINFO*>(lparam));
    case TCM_ADJUSTRECT:
      return adjust_rect(hwnd, *tab, static_cast<BOOL>(wparam), reinterpret_cast<RECT*>(lparam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second click, on another tab now under the mouse, still chooses it
      on_click(hwnd, tab, lparam);
      return 0;
    case WM_KEYDOWN:
      on_key(hwnd, tab, wparam);
      return 0;
    case WM_GETDLGCODE:
      // Asking for arrow keys stops the dialog manager from using them to move focus, so they
      // reach on_key.
      return DLGC_WANTARROWS;
    case WM_SETFONT:
      tab->font = reinterpret_cast<HFONT>(wparam);
      // The low word of lparam asks for a redraw; the font is not owned and never deleted here.
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(tab->font);
    case WM_PAINT:
      paint(hwnd, *tab);
      return 0;
    case WM_ERASEBKGND:
      // Erasing is claimed done so that painting is left wholly to WM_PAINT.
      return 1;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

LRESULT CALLBACK tab_control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto tab = control_of<TabState>(hwnd);
  // A window without attached tab state is handled by DefWindowProcW alone.
  if (!tab) return DefWindowProcW(hwnd, message, wparam, lparam);
  return handle(hwnd, message, wparam, lparam, tab);
}

}  // namespace vwin::comctl
