/*
 * Draws a static label with its own colours and a font built from a LOGFONT that starts as the
 * default GUI font; setters return the label for chaining. Flashing runs on one timer that toggles
 * flashState_: text flashing blanks the text on alternate ticks, background flashing swaps brushes
 * in CtlColor. A set cursor replaces the usual one, and a link label opens its own text through
 * the shell when clicked.
 */
#include "label.h"

#include <cstring>

#include "shellapi.h"

namespace {

constexpr UINT_PTR kFlashTimer = 1;

}  // namespace

CLabel::CLabel() : textColor_(::GetSysColor(COLOR_WINDOWTEXT)) {
  backBrush_.CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
  flashBrush_.CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont_), &logFont_);
  font_.CreateFontIndirect(&logFont_);
}

CLabel& CLabel::SetTextColor(COLORREF color) {
  textColor_ = color;
  if (m_hWnd) Invalidate();
  return *this;
}

CLabel& CLabel::SetBkColor(COLORREF color) {
  backBrush_.DeleteObject();
  backBrush_.CreateSolidBrush(color);
  if (m_hWnd) Invalidate();
  return *this;
}

CLabel& CLabel::SetFontSize(int size) {
  // A negative height asks GDI for a character height of size logical units.
  logFont_.lfHeight = -size;
  RecreateFont();
  return *this;
}

CLabel& CLabel::SetFontName(const std::string& faceName) {
  // Longer face names are cut to LF_FACESIZE - 1 characters and terminated.
  std::strncpy(logFont_.lfFaceName, faceName.c_str(), LF_FACESIZE - 1);
  logFont_.lfFaceName[LF_FACESIZE - 1] = '\0';
  RecreateFont();
  return *this;
}

void CLabel::RecreateFont() {
  font_.DeleteObject();
  font_.CreateFontIndirect(&logFont_);
  if (m_hWnd) Invalidate();
}

CLabel& CLabel::FlashText(bool on, UINT milliseconds) {
  StartFlash(Flash::Text, on, milliseconds);
  return *this;
}

CLabel& CLabel::FlashBackground(bool on, UINT milliseconds) {
  StartFlash(Flash::Background, on, milliseconds);
  return *this;
}

void CLabel::StartFlash(Flash mode, bool on, UINT milliseconds) {
  // A running text flash first restores the saved text and stops its timer; before the window
  // exists no timer starts and no text is saved.
  if (flash_ == Flash::Text && !flashText_.empty() && m_hWnd) SetWindowText(flashText_);
  if (m_hWnd) KillTimer(kFlashTimer);
  flashState_ = false;
  flash_ = on ? mode : Flash::None;
  if (!on) {
    if (m_hWnd) Invalidate();
    return;
  }
  if (m_hWnd) {
    flashText_ = GetWindowText();
    SetTimer(kFlashTimer, milliseconds);
  }
}

HBRUSH CLabel::CtlColor(CDC* dc, UINT kind) {
  if (kind != CTLCOLOR_STATIC) return nullptr;
  dc->SelectObject(&font_);
  dc->SetTextColor(textColor_);
  dc->SetBkMode(TRANSPARENT);
  // Background flashing alternates with flashBrush_, which stays the 3D-face colour set at
  // construction.
  const bool flashing = flash_ == Flash::Background && !flashState_;
  return static_cast<HBRUSH>((flashing ? flashBrush_ : backBrush_).GetSafeHandle());
}

void CLabel::OnTimer(UINT_PTR id) {
  if (id != kFlashTimer) {
    CStatic::OnTimer(id);
    return;
  }
  flashState_ = !flashState_;
  if (flash_ == Flash::Text) SetWindowText(flashState_ ? std::string() : flashText_);
  if (flash_ == Flash::Background) {
    Invalidate();
    UpdateWindow();
  }
}

BOOL CLabel::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (cursor_) {
    ::SetCursor(cursor_);
    return TRUE;
  }
  return CStatic::OnSetCursor(window, hitTest, message);
}

void CLabel::OnLButtonDown(UINT flags, CPoint point) {
  if (link_) ::ShellExecuteA(nullptr, "open", GetWindowText().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  CStatic::OnLButtonDown(flags, point);
}
