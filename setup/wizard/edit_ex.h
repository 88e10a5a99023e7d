// CEditEx: an edit control with its own text and background colours, an optional shortcut menu and an
// optional character filter. The licence text is shown in one.
#pragma once

#include "afxwin.h"

// Decides which typed characters an edit takes.
class CharacterFilter {
 public:
  virtual ~CharacterFilter() = default;
  virtual bool Accepts(UINT character) const = 0;
};

class CEditEx : public CEdit {
 public:
  CEditEx();
  void SetTextColor(COLORREF color);
  void SetBkColor(COLORREF color);
  // A menu resource whose first submenu is the shortcut menu; 0 keeps the edit's own.
  void SetContextMenuId(UINT menuId) { contextMenuId_ = menuId; }
  // The filter is the caller's and must outlive the control; nullptr takes every character.
  void SetCharacterFilter(const CharacterFilter* filter) { filter_ = filter; }

 protected:
  void OnContextMenu(CWnd* window, CPoint point) override;
  void OnChar(UINT character, UINT repeat, UINT flags) override;
  HBRUSH CtlColor(CDC* dc, UINT kind) override;

 private:
  COLORREF textColor_;
  COLORREF backColor_;
  CBrush backBrush_;
  UINT contextMenuId_ = 0;
  const CharacterFilter* filter_ = nullptr;
};
