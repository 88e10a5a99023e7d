// CWnd: a window object attached to its handle, and CMessageMap, the table of member handlers for
// commands, notifications and private messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "afxwin_gdi.h"
#include "commctrl.h"
#include "winuser.h"

class CWnd;
class CDataExchange;

// The handlers a class declares for control commands (WM_COMMAND by notification code and id),
// notifications (WM_NOTIFY by code and id) and any other message (private messages such as WM_APP + n).
// A class fills it in its DeclareMessages override, after its base class:
//
//   void CLegalDlg::DeclareMessages(CMessageMap& on) {
//     CDialog::DeclareMessages(on);
//     on.Clicked(IDC_ACCEPT, &CLegalDlg::OnAccept);
//     on.Command(CBN_SELCHANGE, IDC_MODELS, &CLegalDlg::OnModelChanged);
//   }
//
// Entries declared later win over earlier ones for the same command, so a derived class overrides its
// base.
class CMessageMap {
 public:
  template <typename T>
  void Clicked(UINT id, void (T::*handler)()) {
    Command(BN_CLICKED, id, handler);
  }
  template <typename T>
  void Command(UINT code, UINT id, void (T::*handler)()) {
    add_command(code, id, id, [handler](CWnd& self, UINT) { (static_cast<T&>(self).*handler)(); });
  }
  // A command from any id in first...last; the handler gets the id.
  template <typename T>
  void CommandRange(UINT code, UINT first, UINT last, void (T::*handler)(UINT)) {
    add_command(code, first, last, [handler](CWnd& self, UINT id) { (static_cast<T&>(self).*handler)(id); });
  }
  template <typename T>
  void Notify(UINT code, UINT id, void (T::*handler)(NMHDR*, LRESULT*)) {
    notifies_.push_back({code, id, [handler](CWnd& self, NMHDR* header, LRESULT* result) {
                           (static_cast<T&>(self).*handler)(header, result);
                         }});
  }
  template <typename T>
  void Message(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    messages_.push_back({message, [handler](CWnd& self, WPARAM wparam, LPARAM lparam) {
                           return (static_cast<T&>(self).*handler)(wparam, lparam);
                         }});
  }

  // Runs the handler for a command; false when there is none.
  bool RunCommand(CWnd& self, UINT code, UINT id) const;
  bool RunNotify(CWnd& self, NMHDR* header, LRESULT* result) const;
  bool RunMessage(CWnd& self, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) const;

 private:
  struct CommandEntry {
    UINT code, first, last;
    std::function<void(CWnd&, UINT)> handler;
  };
  struct NotifyEntry {
    UINT code, id;
    std::function<void(CWnd&, NMHDR*, LRESULT*)> handler;
  };
  struct MessageEntry {
    UINT message;
    std::function<LRESULT(CWnd&, WPARAM, LPARAM)> handler;
  };
  void add_command(UINT code, UINT first, UINT last, std::function<void(CWnd&, UINT)> handler);
  std::vector<CommandEntry> commands_;
  std::vector<NotifyEntry> notifies_;
  std::vector<MessageEntry> messages_;
};

class CWnd {
 public:
  CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object attached to a window, or a temporary object for a window without one (valid while the
  // current message is handled); nullptr for nullptr.
  static CWnd* FromHandle(HWND hwnd);
  // The attached object only; nullptr when the window has none.
  static CWnd* FromHandlePermanent(HWND hwnd);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Routes the window's messages through this object (AfxWndProc); the window's own procedure does the
  // default processing. Derived controls attach to a dialog's control this way.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  BOOL DestroyWindow();

  // Text and state.
  void SetWindowText(const std::string& text) { ::SetWindowTextA(m_hWnd, text.c_str()); }
  void GetWindowText(std::string& text) const;
  std::string GetWindowText() const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL ShowWindow(int show) { return ::ShowWindow(m_hWnd, show); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  void SetFont(CFont* font, BOOL redraw = TRUE);
  HFONT GetFont() const { return reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); }
  HICON SetIcon(HICON icon, BOOL big);
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

  // Family.
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  void SetDlgItemText(int id, const std::string& text) { ::SetDlgItemTextA(m_hWnd, id, text.c_str()); }
  std::string GetDlgItemText(int id) const;
  void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
  UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
  void CheckRadioButton(int first, int last, int checked) { ::CheckRadioButton(m_hWnd, first, last, checked); }
  int GetCheckedRadioButton(int first, int last) const;
  // Sends the message to every descendant (children, their children, ...), as a font is given to all
  // controls of a dialog.
  void SendMessageToDescendants(UINT message, WPARAM wparam = 0, LPARAM lparam = 0, BOOL deep = TRUE);

  // Geometry and painting.
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void ScreenToClient(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
  void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }

  // Input, activation and timers.
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  CMenu* GetSystemMenu(BOOL revert) const;

  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return ::SendMessageA(m_hWnd, message, wparam, lparam);
  }
  BOOL PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return ::PostMessageA(m_hWnd, message, wparam, lparam);
  }
  int MessageBox(const std::string& text, const std::string& caption = {}, UINT type = MB_OK);

  // Data exchange: DoDataExchange moves members into the controls (FALSE) or checks and stores the
  // controls' values (TRUE); false when a value failed (the person was told, the control has the focus).
  BOOL UpdateData(BOOL save_and_validate = TRUE);

  // The message processing of the object: dispatch to the handlers below and the message map, and
  // the default processing of the window (its own procedure) for the rest.
  virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  // The message that is being handled, processed by the window's own procedure.
  LRESULT Default();
  // Called for each message a loop of the class library retrieves for this window or its children,
  // before it is dispatched; true when it was handled.
  virtual BOOL PreTranslateMessage(MSG* msg);

 protected:
  virtual void DeclareMessages(CMessageMap& on);
  virtual void DoDataExchange(CDataExchange* dx);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
  virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
  // After the window is gone (WM_NCDESTROY); the object is detached by then.
  virtual void PostNcDestroy();

  // Handlers of standard messages; the base versions do the default processing.
  virtual void OnPaint();
  virtual void OnTimer(UINT_PTR id);
  virtual void OnSysCommand(UINT id, LPARAM lparam);
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnDestroy();
  virtual void OnClose();
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnContextMenu(CWnd* window, CPoint point);
  virtual void OnChar(UINT character, UINT repeat, UINT flags);
  virtual BOOL OnSetCursor(CWnd* window, UINT hit_test, UINT message);
  virtual BOOL OnHelpInfo(HELPINFO* info);
  virtual HCURSOR OnQueryDragIcon();
  // WM_CTLCOLOR* from a child: the base version asks the child itself (CtlColor, the reflected
  // request) and otherwise does the default processing.
  virtual HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT kind);
  // The reflected colour request of a control (CTLCOLOR_EDIT, CTLCOLOR_STATIC, ...): a brush to paint
  // with, or nullptr to leave the parent's answer.
  virtual HBRUSH CtlColor(CDC* dc, UINT kind);

 private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class CDialog;
  bool dispatch(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  bool dispatch_input(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  const CMessageMap& message_map();
  void on_nc_destroy();

  WNDPROC super_ = nullptr;  // the window's own procedure, for the default processing
  bool map_ready_ = false;
  CMessageMap map_;
};

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
