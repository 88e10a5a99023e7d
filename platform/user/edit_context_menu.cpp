// The edit control's own shortcut menu: Undo, Cut, Copy, Paste, Delete and Select All, each enabled as
// the edit's state allows (read-only, password, selection, undo, clipboard) and carried out by the
// edit's own messages. The items' ids are those messages.
#include "user/edit_input.h"
#include "user/messages.h"

namespace vwin::user {
namespace {

constexpr UINT kSelectAll = EM_SETSEL;

struct MenuFacts {
  bool read_only, password, selected, can_undo, has_text, all_selected;
};

MenuFacts facts_of(HWND hwnd, const EditState& state) {
  const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const std::size_t start = selection_start(state), end = selection_end(state);
  return MenuFacts{(style & ES_READONLY) != 0,
                   state.password != 0,
                   start != end,
                   state.can_undo,
                   !state.text.empty(),
                   start == 0 && end == state.text.size()};
}

HMENU build_menu(const MenuFacts& facts) {
  HMENU menu = CreatePopupMenu();
  auto add = [&](UINT id, const WCHAR* text, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
  };
  add(WM_UNDO, u"&Undo", facts.can_undo && !facts.read_only);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(WM_CUT, u"Cu&t", facts.selected && !facts.read_only && !facts.password);
  add(WM_COPY, u"&Copy", facts.selected && !facts.password);
  add(WM_PASTE, u"&Paste", !facts.read_only && clipboard_has_text());
  add(WM_CLEAR, u"&Delete", facts.selected && !facts.read_only);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kSelectAll, u"Select &All", facts.has_text && !facts.all_selected);
  return menu;
}

}  // namespace

LRESULT edit_context_menu(HWND hwnd, const EditState& state, LPARAM lparam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  if (lparam == -1) {  // from the keyboard: at the edit's top left corner
    at = POINT{0, 0};
    ClientToScreen(hwnd, &at);
  }
  HMENU menu = build_menu(facts_of(hwnd, state));
  const auto chosen =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  if (chosen == kSelectAll)
    send_message(hwnd, EM_SETSEL, 0, -1);
  else if (chosen)
    send_message(hwnd, chosen, 0, 0);
  return 0;
}

}  // namespace vwin::user
