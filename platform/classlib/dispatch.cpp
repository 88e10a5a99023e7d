// The standard messages the programs handle, cracked into the virtual handlers, whose base versions do
// the default processing; the message map takes commands, notifications and private messages.
#include "classlib/internal.h"

using namespace vwin::classlib;

namespace {

// The CTLCOLOR_ kind of a WM_CTLCOLOR* message, or -1 for another message.
int color_kind(UINT message) {
  // The WM_CTLCOLOR* messages are consecutive, so the offset from WM_CTLCOLORMSGBOX is the
  // CTLCOLOR_ kind; for example, WM_CTLCOLORSTATIC gives 6, which is CTLCOLOR_STATIC.
  if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC) return -1;
  return static_cast<int>(message - WM_CTLCOLORMSGBOX);
}

}  // namespace

// Tries these in order: the cracked standard messages, then input messages, then colour requests,
// and last the message map. It returns true with the answer in *result when one of them handles
// the message, and false when none does.
bool CWnd::dispatch(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  CurrentMessage& current = current_message();
  auto done = [&](LRESULT value) {
    *result = value;
    return true;
  };
  switch (message) {
    case WM_COMMAND:
      // A command that OnCommand refuses returns false here and never reaches the message map.
      return OnCommand(wparam, lparam) ? done(0) : false;
    case WM_NOTIFY:
      // OnNotify writes *result itself, so its return value only reports whether the notification
      // was handled.
      return OnNotify(wparam, lparam, result) != FALSE;
    case WM_PAINT:
      OnPaint();
      // The void handlers give no answer of their own, so the message's default_result from
      // current_message() is returned.
      return done(current.default_result);
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wparam));
      return done(current.default_result);
    case WM_SYSCOMMAND:
      OnSysCommand(static_cast<UINT>(wparam), lparam);
      return done(current.default_result);
    case WM_SHOWWINDOW:
      OnShowWindow(static_cast<BOOL>(wparam), static_cast<UINT>(lparam));
      return done(current.default_result);
    case WM_DESTROY:
      OnDestroy();
      return done(current.default_result);
    case WM_CLOSE:
      OnClose();
      return done(current.default_result);
    case WM_HELP:
      // These three handlers return the message's answer themselves.
      return done(OnHelpInfo(reinterpret_cast<HELPINFO*>(lparam)));
    case WM_QUERYDRAGICON:
      return done(reinterpret_cast<LRESULT>(OnQueryDragIcon()));
    case WM_SETCURSOR:
      return done(OnSetCursor(FromHandle(reinterpret_cast<HWND>(wparam)), LOWORD(lparam), HIWORD(lparam)));
    default:
      break;
  }
  // Only messages that none of the cases above took get this far.
  if (dispatch_input(message, wparam, lparam, result)) return true;
  if (const int kind = color_kind(message); kind >= 0) {
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wparam));
    const HWND child = reinterpret_cast<HWND>(lparam);
    // The control answers its own colour request first (reflection), then the parent.
    if (CWnd* control = FromHandlePermanent(child); control && control != this)
      if (HBRUSH brush = control->CtlColor(dc, static_cast<UINT>(kind))) return done(reinterpret_cast<LRESULT>(brush));
    return done(reinterpret_cast<LRESULT>(OnCtlColor(dc, FromHandle(child), static_cast<UINT>(kind))));
  }
  // Commands and notifications have already returned above, so the map is searched here only for
  // other messages, such as private ones.
  return message_map().RunMessage(*this, message, wparam, lparam, result);
}

// Returns false for any message it does not crack, so dispatch goes on to colour requests and the
// message map.
bool CWnd::dispatch_input(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  const CurrentMessage& current = current_message();
  switch (message) {
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wparam), CPoint(lparam));
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(FromHandle(reinterpret_cast<HWND>(wparam)), CPoint(lparam));
      break;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wparam), LOWORD(lparam), HIWORD(lparam));
      break;
    default:
      return false;
  }
  *result = current.default_result;
  return true;
}

// Each base handler passes the current message to Default for the default processing.
void CWnd::OnPaint() {
  Default();
}
void CWnd::OnTimer(UINT_PTR) {
  Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
  Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
  Default();
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnClose() {
  Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
  Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
  Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
  return static_cast<BOOL>(Default());
}
BOOL CWnd::OnHelpInfo(HELPINFO*) {
  return static_cast<BOOL>(Default());
}
HCURSOR CWnd::OnQueryDragIcon() {
  return reinterpret_cast<HCURSOR>(Default());
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
  return reinterpret_cast<HBRUSH>(Default());
}
// The base control does not answer colour requests, which leaves the choice of brush to its
// parent.
HBRUSH CWnd::CtlColor(CDC*, UINT) {
  return nullptr;
}
