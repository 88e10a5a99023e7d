// CWnd's members that do more than forward one call.
#include <vector>

#include "classlib/internal.h"

namespace {

std::string window_text(HWND hwnd) {
  // The buffer has one extra char for the terminator; the string takes the count actually copied,
  // which may be below the reported length, and never less than 0.
  const int length = ::GetWindowTextLengthA(hwnd);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  const int copied = ::GetWindowTextA(hwnd, buffer.data(), length + 1);
  return std::string(buffer.data(), static_cast<std::size_t>(std::max(copied, 0)));
}

void send_to_descendants(HWND parent, UINT message, WPARAM wparam, LPARAM lparam, BOOL deep) {
  // Walks siblings through GW_HWNDNEXT; with deep, each child gets the message before its own
  // children, depth first.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::SendMessageA(child, message, wparam, lparam);
    if (deep) send_to_descendants(child, message, wparam, lparam, deep);
  }
}

}  // namespace

void CWnd::GetWindowText(std::string& text) const {
  text = window_text(m_hWnd);
}

std::string CWnd::GetWindowText() const {
  return window_text(m_hWnd);
}

std::string CWnd::GetDlgItemText(int id) const {
  return window_text(::GetDlgItem(m_hWnd, id));
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
  // The range is inclusive: with first 101, last 103 and 102 checked it returns 102; none checked
  // gives 0.
  for (int id = first; id <= last; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wparam, LPARAM lparam, BOOL deep) {
  send_to_descendants(m_hWnd, message, wparam, lparam, deep);
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

void CWnd::ScreenToClient(LPRECT rect) const {
  // A RECT is laid out as two POINTs, top-left then bottom-right, and each is converted.
  auto* corners = reinterpret_cast<POINT*>(rect);
  ::ScreenToClient(m_hWnd, &corners[0]);
  ::ScreenToClient(m_hWnd, &corners[1]);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
  // An empty caption falls back to the application's name.
  const std::string title = caption.empty() ? std::string(AfxGetAppName()) : caption;
  return ::MessageBoxA(m_hWnd, text.c_str(), title.c_str(), type);
}

BOOL CWnd::UpdateData(BOOL save_and_validate) {
  // save_and_validate becomes the direction the DDV checks read from m_bSaveAndValidate; FALSE
  // comes back if any step failed.
  CDataExchange exchange(this, save_and_validate);
  DoDataExchange(&exchange);
  return exchange.Failed() ? FALSE : TRUE;
}
