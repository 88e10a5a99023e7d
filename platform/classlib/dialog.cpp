// CDialog: the dialog window is made from its template with AfxDlgProc as dialog procedure; on its
// first message the object attaches and routes the window's messages through AfxWndProc, so the
// dialog manager (the window's own procedure) does the default processing and calls AfxDlgProc only
// for WM_INITDIALOG.
#include "classlib/internal.h"
#include "user/dialog_init.h"

using namespace vwin::classlib;

namespace {

thread_local CDialog* t_creating = nullptr;

}  // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  CWnd* object = CWnd::FromHandlePermanent(hwnd);
  if (!object && t_creating) {
    object = t_creating;
    t_creating = nullptr;
    object->SubclassWindow(hwnd);
  }
  auto* dialog = dynamic_cast<CDialog*>(object);
  if (message == WM_INITDIALOG && dialog) return dialog->OnInitDialog();
  return FALSE;
}

CDialog::~CDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

HWND CDialog::create_window(HWND parent) {
  ended_ = false;
  CDialog* const outer = t_creating;
  t_creating = this;
  const HWND hwnd =
      ::CreateDialogParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(template_id_), parent, &AfxDlgProc, 0);
  t_creating = outer;
  if (!hwnd && m_hWnd) Detach();
  return hwnd;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
  template_id_ = template_id;
  parent_ = parent;
  modal_ = false;
  return create_window(parent ? parent->m_hWnd : nullptr) ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
  HWND owner = parent_ ? parent_->m_hWnd : nullptr;
  if (!owner) {
    CWnd* main = AfxGetMainWnd();
    if (main && main != this && main->m_hWnd) owner = main->m_hWnd;
  }
  const HWND owner_root = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
  const bool disable_owner = owner_root && ::IsWindowEnabled(owner_root);
  if (disable_owner) ::EnableWindow(owner_root, FALSE);
  modal_ = true;
  result_ = -1;
  INT_PTR result = -1;
  if (create_window(owner)) result = run_modal_loop();
  if (disable_owner && ::IsWindow(owner_root)) ::EnableWindow(owner_root, TRUE);
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DestroyWindow();
  }
  modal_ = false;
  return result;
}

// Shows the dialog when the queue first runs dry (after what its creation posted), then tells the
// owner each time the dialog waits for the person.
INT_PTR CDialog::run_modal_loop() {
  bool shown = false;
  const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  int quit_code = 0;
  const bool ended =
      pump_messages([this] { return ended_ || !m_hWnd; },
                    [&] {
                      if (!shown) {
                        shown = true;
                        if (!IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
                      } else if (owner && !(GetStyle() & DS_NOIDLEMSG)) {
                        ::SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
                      }
                    },
                    quit_code);
  if (!ended) {
    ::PostQuitMessage(quit_code);
    return -1;
  }
  return result_;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // A page inside a frame leaves the keyboard to the frame's dialog manager.
  if (!m_hWnd || (GetStyle() & WS_CHILD)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, msg);
}

BOOL CDialog::OnInitDialog() {
  vwin::user::apply_dialog_init(m_hWnd, AfxGetInstanceHandle(), MAKEINTRESOURCEW(template_id_));
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::DeclareMessages(CMessageMap& on) {
  CWnd::DeclareMessages(on);
  on.Clicked(IDOK, &CDialog::OnOK);
  on.Clicked(IDCANCEL, &CDialog::OnCancel);
}
