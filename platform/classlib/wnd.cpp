// CWnd: attaching objects to windows, the window procedure of the class library and the dispatch of
// messages to handlers.
#include "classlib/internal.h"

using namespace vwin::classlib;

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // A window with no attached object goes straight to DefWindowProcA.
  CWnd* object = permanent_object(hwnd);
  if (!object) return ::DefWindowProcA(hwnd, message, wparam, lparam);
  CurrentMessage& current = current_message();
  // The outer message is saved and restored around the call so that a nested send sees its own
  // message, and Default after it returns still works on the outer one.
  const CurrentMessage outer = current;
  current = CurrentMessage{hwnd, message, wparam, lparam, 0};
  const LRESULT result = object->WindowProc(message, wparam, lparam);
  // Runs after WindowProc, so WM_NCDESTROY handlers still see the object attached; nothing here
  // uses the object after on_nc_destroy returns.
  if (message == WM_NCDESTROY) object->on_nc_destroy();
  current = outer;
  return result;
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // Only the object mapped to the window lets it go; a subclassed, still living window gets its
  // old procedure back, since once detached AfxWndProc would send it to DefWindowProcA.
  if (m_hWnd && permanent_object(m_hWnd) == this) {
    if (super_ && ::IsWindow(m_hWnd)) UnsubclassWindow();
    Detach();
  }
}

BOOL CWnd::Attach(HWND hwnd) {
  // One object per window: refuses a null handle, an object already holding a window, and a window
  // mapped to another object.
  if (!hwnd || m_hWnd || permanent_object(hwnd)) return FALSE;
  m_hWnd = hwnd;
  attach_object(hwnd, this);
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  // The mapping is removed only if it belongs to this object; the old handle is returned either
  // way.
  if (hwnd && permanent_object(hwnd) == this) detach_object(hwnd);
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  // Attached first, so AfxWndProc finds the object from the first message; the previous procedure
  // in super_ then receives what DefWindowProc passes on.
  super_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (super_) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super_));
  super_ = nullptr;
  return Detach();
}

BOOL CWnd::DestroyWindow() {
  return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

// The main window gone ends the application's message loop.
void CWnd::on_nc_destroy() {
  Detach();
  // The window is gone, so there is no procedure left to restore; PostNcDestroy comes last, and
  // after it neither this method nor AfxWndProc uses the object.
  super_ = nullptr;
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  PostNcDestroy();
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (dispatch(message, wparam, lparam, &result)) return result;
  return DefWindowProc(message, wparam, lparam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  if (super_) return ::CallWindowProcA(super_, m_hWnd, message, wparam, lparam);
  return ::DefWindowProcA(m_hWnd, message, wparam, lparam);
}

LRESULT CWnd::Default() {
  CurrentMessage& current = current_message();
  // Works on the message AfxWndProc is dispatching now and keeps its result in default_result.
  current.default_result = DefWindowProc(current.message, current.wparam, current.lparam);
  return current.default_result;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

const CMessageMap& CWnd::message_map() {
  // The map is filled by DeclareMessages on the first call only; later calls return it as built.
  if (!map_ready_) {
    DeclareMessages(map_);
    map_ready_ = true;
  }
  return map_;
}

void CWnd::DeclareMessages(CMessageMap&) {}
void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::OnCommand(WPARAM wparam, LPARAM) {
  // HIWORD is the notification code and LOWORD the command id, so a click on button 1001 runs the
  // entry for that code and id.
  return message_map().RunCommand(*this, HIWORD(wparam), LOWORD(wparam)) ? TRUE : FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lparam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lparam);
  return header && message_map().RunNotify(*this, header, result) ? TRUE : FALSE;
}
