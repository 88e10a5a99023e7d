// Dialog data exchange and validation. A dialog's DoDataExchange lists its members with the controls
// they belong to; UpdateData(FALSE) puts the members into the controls, UpdateData(TRUE) reads and checks
// them. A value that fails (not a number, out of range, too long) is told to the person in a message box,
// the control gets the focus (an edit with its text selected), and the rest of the exchange is skipped:
//
//   void CPortPage::DoDataExchange(CDataExchange* dx) {
//     CDialog::DoDataExchange(dx);
//     DDX_Control(dx, IDC_NOTE, m_note);
//     DDX_Text(dx, IDC_BAUD, m_baud);
//     DDV_MinMaxInt(dx, m_baud, 110, 115200);
//     DDX_Check(dx, IDC_RASTER, m_raster);
//   }
#pragma once

#include <string>

#include "afxwin_wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL save_and_validate) : m_pDlgWnd(dialog), m_bSaveAndValidate(save_and_validate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;

  // The control with this id, remembered as the one the next validation is about; nullptr (and the
  // exchange failed) when the dialog has no such control.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // A value failed: the last prepared control gets the focus (an edit its whole text selected) and the
  // rest of the exchange is skipped.
  void Fail();
  bool Failed() const { return failed_; }
  HWND LastControl() const { return last_control_; }
  // Tells the person why a value failed (a message box with the application's name) and fails.
  void FailWithMessage(const std::string& message);

 private:
  HWND last_control_ = nullptr;
  bool last_is_edit_ = false;
  bool failed_ = false;
};

// Edit text as a string or a number. A number that does not parse fails with "Please enter an integer."
// or "Please enter a number.".
void DDX_Text(CDataExchange* dx, int id, std::string& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
// Check box state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
void DDX_Check(CDataExchange* dx, int id, int& value);
// A radio group, given by the id of its first button (WS_GROUP): the index of the checked button in the
// group, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Combo box and list box selection, by index (-1: none) or by text (saving reads the selected item, or
// the edit text of a combo box that has one; loading selects the first item that begins with the text).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, std::string& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, std::string& value);
// The address of an IP address control as a DWORD (first field in the high byte).
void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value);
// Attaches the control object to the dialog's control (subclassing it) on the first exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Validation, after the DDX_ line of the value, only when saving.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max);
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max);
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int max);
