// GDI object and device context wrappers.
#include "classlib/internal.h"

// Refuses a null handle and never replaces a held one, so the Create and Load wrappers below
// return FALSE while the object still holds a handle.
BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object || m_hObject) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  const HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // The object is detached before the deletion, so it is empty afterwards even if ::DeleteObject
  // fails.
  const BOOL deleted = ::DeleteObject(Detach());
  return deleted;
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) {
  return Attach(::CreateFontIndirectA(font));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision, BYTE quality,
                       BYTE pitch_and_family, LPCSTR face) {
  return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strike_out, charset,
                              out_precision, clip_precision, quality, pitch_and_family, face));
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  return Attach(::CreateSolidBrush(color));
}

BOOL CBitmap::LoadBitmap(UINT id) {
  return Attach(::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id)));
}

// Only a DC made by CreateCompatibleDC is deleted here; attached DCs and those from FromHandle are
// left alone.
CDC::~CDC() {
  if (owns_dc_) DeleteDC();
}

// Unlike CreateCompatibleDC, Attach does not set owns_dc_, so the destructor never deletes an
// attached DC.
BOOL CDC::Attach(HDC dc) {
  if (!dc || m_hDC) return FALSE;
  m_hDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  const HDC dc = m_hDC;
  m_hDC = nullptr;
  owns_dc_ = false;
  return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return FALSE;
  m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  owns_dc_ = m_hDC != nullptr;
  return owns_dc_ ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  const BOOL deleted = ::DeleteDC(Detach());
  return deleted;
}

// ExtTextOutA with ETO_OPAQUE and no text fills the rectangle with the background colour; the old
// colour is then put back.
void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  const COLORREF old = ::SetBkColor(m_hDC, color);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}

// BeginPaint runs here and EndPaint in the destructor. m_hDC is cleared afterwards, and owns_dc_
// stays unset, so ~CDC leaves the paint DC alone.
CPaintDC::CPaintDC(CWnd* window) : hwnd_(window->m_hWnd) {
  m_hDC = ::BeginPaint(hwnd_, &m_ps);
}

CPaintDC::~CPaintDC() {
  ::EndPaint(hwnd_, &m_ps);
  m_hDC = nullptr;
}
