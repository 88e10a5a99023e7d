/*
 * Wraps a menu handle for the class library. Loaded, created or attached menus are marked owned_,
 * while Detach clears the mark. GetSubMenu hands back per-thread temporary objects from
 * FromHandle.
 */
#include "classlib/internal.h"

BOOL CMenu::LoadMenu(UINT id) {
  if (m_hMenu) return FALSE;
  m_hMenu = ::LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id));
  owned_ = m_hMenu != nullptr;
  return owned_ ? TRUE : FALSE;
}

BOOL CMenu::CreatePopupMenu() {
  if (m_hMenu) return FALSE;
  m_hMenu = ::CreatePopupMenu();
  owned_ = m_hMenu != nullptr;
  return owned_ ? TRUE : FALSE;
}

// The handle is detached before ::DestroyMenu, so the object is empty even if that call fails.
BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  const BOOL destroyed = ::DestroyMenu(Detach());
  return destroyed;
}

BOOL CMenu::Attach(HMENU menu) {
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  owned_ = true;
  return TRUE;
}

HMENU CMenu::Detach() {
  const HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  owned_ = false;
  return menu;
}

// The submenu comes from the per-thread temporary table and is not owned by the caller.
CMenu* CMenu::GetSubMenu(int position) const {
  return FromHandle(::GetSubMenu(m_hMenu, position));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
