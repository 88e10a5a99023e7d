// Choosing a tab as a person does: find the window's tab control, find the tab by its title and click it.
#include <string>

#include "automation/simulator.h"
#include "base/base.h"
#include "commctrl.h"

namespace vwin::user::sim {
namespace {

// Size in WCHARs of the buffer each tab title is read into, counting the terminator, and the
// cchTextMax handed to TCM_GETITEMW.
constexpr int kTitleCapacity = 256;

// Drops every '&' so that mnemonic markers do not stop a match: "&General" and "General" both
// become "General", and "A && B" becomes "A  B".
std::u16string without_ampersands(std::u16string_view text) {
  std::u16string plain;
  for (char16_t unit : text)
    if (unit != u'&') plain += unit;
  return plain;
}

// EnumChildWindows walks all descendants, so this finds the first visible SysTabControl32 at any
// depth; returning FALSE stops the walk, and the result stays nullptr when none is visible.
HWND visible_tab_control(HWND window) {
  HWND found = nullptr;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        WCHAR name[32]{};
        GetClassNameW(child, name, 32);
        if (!iequals(std::u16string_view(name), u"SysTabControl32") || !IsWindowVisible(child)) return TRUE;
        *reinterpret_cast<HWND*>(data) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Both sides are stripped of ampersands and then compared exactly, case included; the first equal
// title wins and -1 means no tab matched.
int tab_index(HWND tabs, std::u16string_view title) {
  const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    WCHAR text[kTitleCapacity]{};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = kTitleCapacity;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (without_ampersands(text) == without_ampersands(title)) return index;
  }
  return -1;
}

}  // namespace

// TCM_GETITEMRECT gives the tab's rectangle in the tab control's client coordinates, so its middle
// is converted to screen coordinates before the click; a tab at {10,0,70,20} is clicked at client
// point (40,10).
bool select_tab(HWND window, std::u16string_view title) {
  const HWND tabs = visible_tab_control(window);
  if (!tabs) return false;
  const int index = tab_index(tabs, title);
  if (index < 0) return false;
  RECT rect{};
  SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
  POINT center{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(tabs, &center);
  click_at(center);
  return true;
}

}  // namespace vwin::user::sim
