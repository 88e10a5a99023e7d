/*
 * Colours reach the control through CtlColor, which sets the DC's text and background and returns
 * backBrush_, re-created by SetBkColor to match; OnChar beeps and drops characters the filter
 * rejects.
 */
#include "edit_ex.h"

CEditEx::CEditEx() : textColor_(::GetSysColor(COLOR_WINDOWTEXT)), backColor_(::GetSysColor(COLOR_WINDOW)) {
  backBrush_.CreateSolidBrush(backColor_);
}

void CEditEx::SetTextColor(COLORREF color) {
  textColor_ = color;
  if (m_hWnd) Invalidate();
}

void CEditEx::SetBkColor(COLORREF color) {
  backColor_ = color;
  backBrush_.DeleteObject();
  backBrush_.CreateSolidBrush(color);
  if (m_hWnd) Invalidate();
}

void CEditEx::OnContextMenu(CWnd* window, CPoint point) {
  if (!contextMenuId_) {
    CEdit::OnContextMenu(window, point);
    return;
  }
  CMenu menu;
  // A menu resource that fails to load shows no menu at all, not even the edit's own.
  if (!menu.LoadMenu(contextMenuId_)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CEditEx::OnChar(UINT character, UINT repeat, UINT flags) {
  if (filter_ && !filter_->Accepts(character)) {
    ::MessageBeep(MB_OK);
    return;
  }
  CEdit::OnChar(character, repeat, flags);
}

HBRUSH CEditEx::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(textColor_);
  dc->SetBkColor(backColor_);
  return static_cast<HBRUSH>(backBrush_.GetSafeHandle());
}
