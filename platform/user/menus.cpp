/*
 * Keeps every menu as a vector of items in one process-wide table keyed by handle and guarded by a
 * mutex; handles are counter values from new_menu. The exported functions find an item by position
 * or by command id and do their work inside with_items, which holds the mutex only while its
 * callback runs. A popup item stores its submenu's handle as both id and popup, and DestroyMenu
 * removes submenus after their parent. A window's system menu is built from the standard items on
 * first request.
 */
#include "user/menus.h"

#include <map>
#include <mutex>

#include "base/codepage.h"
#include "base/wstr.h"
#include "errhandlingapi.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "winerror.h"

namespace vwin::user {
namespace {

struct Menus {
  std::mutex mutex;
  std::map<HMENU, std::vector<MenuItem>> table;
  std::uintptr_t next = 0x70010;
};

Menus& menus() {
  static Menus instance;
  return instance;
}

std::vector<MenuItem> standard_system_items() {
  return {{MF_STRING, SC_RESTORE, u"&Restore", nullptr},    {MF_STRING, SC_MOVE, u"&Move", nullptr},
          {MF_STRING, SC_SIZE, u"&Size", nullptr},          {MF_STRING, SC_MINIMIZE, u"Mi&nimize", nullptr},
          {MF_STRING, SC_MAXIMIZE, u"Ma&ximize", nullptr},  {MF_SEPARATOR, 0, u"", nullptr},
          {MF_STRING, SC_CLOSE, u"&Close\tAlt+F4", nullptr}};
}

// Runs `action` on the menu's items under the lock; false with ERROR_INVALID_MENU_HANDLE when there is none.
template <typename Action>
bool with_items(HMENU menu, Action action) {
  // The action runs under this mutex, which is not recursive, so it must not call anything that
  // takes the table lock again.
  std::lock_guard lock(menus().mutex);
  auto it = menus().table.find(menu);
  if (it == menus().table.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  action(it->second);
  return true;
}

// The index of an item by command id or by position; -1 when there is none.
int find_item(const std::vector<MenuItem>& items, UINT which, UINT flags) {
  // By command, popups and separators never match and the first item with the id wins; by
  // position, an index at or past the end gives -1.
  if (flags & MF_BYPOSITION) return which < items.size() ? static_cast<int>(which) : -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!(items[i].flags & (MF_POPUP | MF_SEPARATOR)) && items[i].id == which) return static_cast<int>(i);
  return -1;
}

BOOL append(HMENU menu, UINT flags, UINT_PTR id, std::u16string text) {
  // With MF_POPUP the id carries the submenu's handle, so it is also stored as the popup.
  MenuItem item{flags, id, std::move(text), (flags & MF_POPUP) ? reinterpret_cast<HMENU>(id) : nullptr};
  return with_items(menu, [&](std::vector<MenuItem>& items) { items.push_back(std::move(item)); }) ? TRUE : FALSE;
}

// Inserts before the item named by position or command id; a position past the end (-1) appends.
// By command, an id that is not there fails with ERROR_MENU_ITEM_NOT_FOUND.
BOOL insert(HMENU menu, UINT position, UINT flags, UINT_PTR id, std::u16string text) {
  const UINT item_flags = flags & ~MF_BYPOSITION;
  MenuItem item{item_flags, id, std::move(text), (flags & MF_POPUP) ? reinterpret_cast<HMENU>(id) : nullptr};
  bool found = true;
  if (!with_items(menu, [&](std::vector<MenuItem>& items) {
        int index = find_item(items, position, flags);
        // By position a missing index appends: with 3 items, position 7 (or -1 as UINT) inserts at
        // 3. By command a missing id sets `found` false instead.
        if (index < 0 && (flags & MF_BYPOSITION)) index = static_cast<int>(items.size());
        if (index < 0) {
          found = false;
          return;
        }
        items.insert(items.begin() + index, std::move(item));
      }))
    return FALSE;
  if (!found) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return found ? TRUE : FALSE;
}

bool has_text(UINT flags, const void* text) {
  // Separators, bitmaps and owner-drawn items take no string from the pointer, and a null pointer
  // gives empty text.
  return !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text;
}

// DeleteMenu and RemoveMenu both come here; the item leaves the list, and a submenu it referred to
// stays in the table.
BOOL remove(HMENU menu, UINT position, UINT flags) {
  bool found = false;
  if (!with_items(menu, [&](std::vector<MenuItem>& items) {
        const int index = find_item(items, position, flags);
        if (index < 0) return;
        items.erase(items.begin() + index);
        found = true;
      }))
    return FALSE;
  if (!found) SetLastError(ERROR_INVALID_PARAMETER);
  return found ? TRUE : FALSE;
}

// Changes some state flags of an item; returns the old flags, or -1 when there is no such item.
int change_state(HMENU menu, UINT which, UINT flags, UINT mask) {
  // -1 stands for both an unknown handle and an unknown item. Only bits inside `mask` change and
  // are returned: EnableMenuItem with MF_GRAYED on an enabled item returns 0 and sets MF_GRAYED,
  // and MF_BYPOSITION in `flags` is never stored.
  int old = -1;
  with_items(menu, [&](std::vector<MenuItem>& items) {
    const int index = find_item(items, which, flags);
    if (index < 0) return;
    old = static_cast<int>(items[static_cast<std::size_t>(index)].flags & mask);
    items[static_cast<std::size_t>(index)].flags =
        (items[static_cast<std::size_t>(index)].flags & ~mask) | (flags & mask);
  });
  return old;
}

template <typename Char>
int menu_string(HMENU menu, UINT which, Char* buffer, int capacity, UINT flags) {
  std::u16string text;
  bool found = false;
  with_items(menu, [&](std::vector<MenuItem>& items) {
    const int index = find_item(items, which, flags);
    if (index >= 0) text = items[static_cast<std::size_t>(index)].text, found = true;
  });
  if (!found) return 0;
  if constexpr (sizeof(Char) == 1) {
    const std::string ansi = wide_to_ansi(text);
    // A null buffer or non-positive capacity asks for the length without the terminator. Otherwise
    // the text is cut to capacity - 1 characters and terminated: "Open" with capacity 3 yields
    // "Op" and returns 2.
    if (!buffer || capacity <= 0) return static_cast<int>(ansi.size());
    const auto count = std::min<std::size_t>(ansi.size(), static_cast<std::size_t>(capacity - 1));
    std::copy(ansi.begin(), ansi.begin() + static_cast<std::ptrdiff_t>(count), buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
  } else {
    if (!buffer || capacity <= 0) return static_cast<int>(text.size());
    return static_cast<int>(copy_truncated(text, buffer, static_cast<std::size_t>(capacity)));
  }
}

}  // namespace

HMENU new_menu(std::vector<MenuItem> items) {
  std::lock_guard lock(menus().mutex);
  const HMENU handle = reinterpret_cast<HMENU>(menus().next);
  // `next` only grows by 4, so a destroyed handle is not handed out again and stays invalid.
  menus().next += 4;
  menus().table.emplace(handle, std::move(items));
  return handle;
}

std::u16string plain_menu_text(const std::u16string& text) {
  std::u16string plain;
  const std::u16string shown = text.substr(0, text.find(u'\t'));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A single '&' marks the next character and is skipped, while "&&" keeps one '&': "Save &&As"
    // becomes "Save &As".
    if (shown[i] == u'&' && i + 1 < shown.size() && shown[i + 1] != u'&') continue;
    if (shown[i] == u'&') ++i;
    plain += shown[i];
  }
  return plain;
}

std::optional<std::vector<MenuItem>> menu_items(HMENU menu) {
  std::optional<std::vector<MenuItem>> result;
  // The caller gets a copy, so later changes to the menu do not reach it; nullopt means no such
  // menu.
  with_items(menu, [&](std::vector<MenuItem>& items) { result = items; });
  return result;
}

HMENU system_menu_of(HWND hwnd) {
  WindowPtr window = get_window(hwnd);
  if (!window) return nullptr;
  // The window's system_menu field is read and set under the user lock, so two callers cannot each
  // build a menu; new_menu takes the table mutex while this lock is held.
  UserLock lock(user_mutex());
  if (!window->system_menu) window->system_menu = new_menu(standard_system_items());
  return window->system_menu;
}

}  // namespace vwin::user

using namespace vwin::user;

extern "C" {

HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert) {
  if (!bRevert) return system_menu_of(hWnd);
  WindowPtr window = get_window(hWnd);
  if (!window) return nullptr;
  HMENU old = nullptr;
  {
    UserLock lock(user_mutex());
    old = window->system_menu;
    window->system_menu = nullptr;
  }
  // The menu is destroyed after the user lock is dropped, and the next call without revert builds
  // a fresh standard menu. A revert always returns nullptr.
  if (old) DestroyMenu(old);
  return nullptr;
}

HMENU WINAPI CreateMenu() {
  return new_menu({});
}
HMENU WINAPI CreatePopupMenu() {
  return new_menu({});
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  std::vector<MenuItem> items;
  // Items are copied out first because the submenus are destroyed by recursive calls, which must
  // run after the table lock is released.
  if (!with_items(hMenu, [&](std::vector<MenuItem>& list) { items = list; })) return FALSE;
  {
    std::lock_guard lock(menus().mutex);
    menus().table.erase(hMenu);
  }
  for (const MenuItem& item : items)
    if (item.popup) DestroyMenu(item.popup);
  return TRUE;
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  return append(hMenu, uFlags, uIDNewItem,
                has_text(uFlags, lpNewItem) ? vwin::ansi_to_wide(lpNewItem) : std::u16string());
}

BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  return append(hMenu, uFlags, uIDNewItem,
                has_text(uFlags, lpNewItem) ? std::u16string(vwin::wview(lpNewItem)) : std::u16string());
}

BOOL WINAPI InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  return insert(hMenu, uPosition, uFlags, uIDNewItem,
                has_text(uFlags, lpNewItem) ? vwin::ansi_to_wide(lpNewItem) : std::u16string());
}

BOOL WINAPI InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  return insert(hMenu, uPosition, uFlags, uIDNewItem,
                has_text(uFlags, lpNewItem) ? std::u16string(vwin::wview(lpNewItem)) : std::u16string());
}

BOOL WINAPI IsMenu(HMENU hMenu) {
  std::lock_guard lock(menus().mutex);
  return menus().table.count(hMenu) ? TRUE : FALSE;
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
  HMENU popup = nullptr;
  with_items(hMenu, [&](std::vector<MenuItem>& items) {
    // Only popup items carry a non-null popup, so a command item or an out-of-range position gives
    // nullptr.
    if (nPos >= 0 && static_cast<std::size_t>(nPos) < items.size()) popup = items[static_cast<std::size_t>(nPos)].popup;
  });
  return popup;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  return remove(hMenu, uPosition, uFlags);
}
BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  return remove(hMenu, uPosition, uFlags);
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
  int count = -1;
  with_items(hMenu, [&](std::vector<MenuItem>& items) { count = static_cast<int>(items.size()); });
  return count;
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
  UINT id = static_cast<UINT>(-1);
  with_items(hMenu, [&](std::vector<MenuItem>& items) {
    // A popup item has no command id of its own, so it reports -1, as a bad position does.
    if (nPos >= 0 && static_cast<std::size_t>(nPos) < items.size() &&
        !(items[static_cast<std::size_t>(nPos)].flags & MF_POPUP))
      id = static_cast<UINT>(items[static_cast<std::size_t>(nPos)].id);
  });
  return id;
}

int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
  return menu_string(hMenu, uIDItem, lpString, cchMax, flags);
}

int WINAPI GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
  return menu_string(hMenu, uIDItem, lpString, cchMax, flags);
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  UINT state = static_cast<UINT>(-1);
  with_items(hMenu, [&](std::vector<MenuItem>& items) {
    const int index = find_item(items, uId, uFlags);
    // AppendMenu stores flags as passed, so MF_BYPOSITION is masked out of the reported state.
    if (index >= 0) state = items[static_cast<std::size_t>(index)].flags & ~(MF_BYPOSITION);
  });
  return state;
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  return change_state(hMenu, uIDEnableItem, uEnable, MF_GRAYED | MF_DISABLED);
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  return static_cast<DWORD>(change_state(hMenu, uIDCheckItem, uCheck, MF_CHECKED));
}

}  // extern "C"
