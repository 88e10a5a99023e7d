// CDialog: a dialog from a template resource, run modally (DoModal) or made as a modeless window, for
// example a page shown inside a frame dialog (Create, with a WS_CHILD template).
#pragma once

#include "afxwin_wnd.h"

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT template_id, CWnd* parent = nullptr) : template_id_(template_id), parent_(parent) {}
  ~CDialog() override;

  // Runs the dialog modally: the owner (the parent given, else the application's main window unless
  // that is this dialog) is disabled, the dialog's messages run until EndDialog; returns the result,
  // or -1 when the dialog cannot be made.
  virtual INT_PTR DoModal();
  // Makes the dialog as a modeless window, a child of `parent` when the template says WS_CHILD.
  BOOL Create(UINT template_id, CWnd* parent = nullptr);
  // Ends the modal loop with `result` (the window is destroyed when DoModal returns).
  void EndDialog(int result);
  UINT GetTemplateId() const { return template_id_; }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // WM_INITDIALOG: the base version adds the template's initial list data and fills the controls
  // from the members (UpdateData(FALSE)). Returns TRUE to let the dialog set the focus.
  virtual BOOL OnInitDialog();
  // IDOK: the base version stores and checks the controls and ends the dialog with IDOK.
  virtual void OnOK();
  // IDCANCEL: the base version ends the dialog with IDCANCEL.
  virtual void OnCancel();
  void DeclareMessages(CMessageMap& on) override;

 private:
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
  HWND create_window(HWND parent);
  INT_PTR run_modal_loop();
  UINT template_id_ = 0;
  CWnd* parent_ = nullptr;
  bool modal_ = false;
  bool ended_ = false;
  int result_ = 0;
};

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
