/*
 * Runs the licence page. On init it sets the captions and checks Reject. When the licence is to be
 * shown, it loads the licence file into the edit control. If that load fails, it shows a message
 * and ends the frame's dialog with IDCANCEL. The Accept and Reject radios turn the frame's Next
 * button on and off.
 */
#include "legal_page.h"

#include <vector>

#include "Drivane_ids.h"
#include "drivane_dlg.h"
#include "fileapi.h"
#include "fixed_texts.h"
#include "handleapi.h"
#include "language_choice.h"
#include "setup_ini.h"

CLegalDlg::CLegalDlg() : CWizardPage(IDD_LEGAL_PAGE, "Legal") {}

void CLegalDlg::DoDataExchange(CDataExchange* dx) {
  CWizardPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_LEGAL_TEXT, text_);
}

void CLegalDlg::DeclareMessages(CMessageMap& on) {
  CWizardPage::DeclareMessages(on);
  on.Clicked(IDC_LEGAL_ACCEPT, &CLegalDlg::OnAccept);
  on.Clicked(IDC_LEGAL_REJECT, &CLegalDlg::OnReject);
}

BOOL CLegalDlg::OnInitDialog() {
  CWizardPage::OnInitDialog();
  SetTexts({{IDC_LEGAL_GROUP, "Agreement"}, {IDC_LEGAL_ACCEPT, "Accept"}, {IDC_LEGAL_REJECT, "Reject"}});
  CheckRadioButton(IDC_LEGAL_ACCEPT, IDC_LEGAL_REJECT, IDC_LEGAL_REJECT);
  // When the licence is off, no file is read and the page shows only its radios.
  if (licenceShown_ && !LoadLicence()) {
    const bool chinese = CurrentLanguage().chineseFont;
    // The not-supported text is chosen only when the language uses no Chinese font and the
    // device's LANGUAGE value reads 0; every other case gets the can't-load-licence text.
    AfxMessageBox(!chinese && ReadDeviceInt("LANGUAGE") == 0 ? kTextNotSupportInstalling : kTextCantLoadLicense);
    if (Frame()) Frame()->EndDialog(IDCANCEL);
  }
  return TRUE;
}

// The licence file's bytes, shown as they are: the buffer is the length rounded up to a multiple of 4
// with 4 zero bytes after it, so the text always ends.
bool CLegalDlg::LoadLicence() {
  HANDLE handle = ::CreateFileA(LicenceFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const DWORD length = ::GetFileSize(handle, nullptr);
  // For a 10-byte file: (10 + 3) / 4 * 4 = 12, plus 4 gives 16 bytes, so 6 zero bytes follow the
  // text.
  std::vector<char> buffer((length + 3) / 4 * 4 + 4, '\0');
  DWORD read = 0;
  // An empty file skips ReadFile and leaves an empty text in the control.
  const BOOL ok = length == 0 || ::ReadFile(handle, buffer.data(), length, &read, nullptr);
  ::CloseHandle(handle);
  if (!ok) return false;
  text_.SetWindowText(buffer.data());
  return true;
}

void CLegalDlg::OnAccept() {
  if (Frame()) Frame()->EnableNext(true);
}

void CLegalDlg::OnReject() {
  if (Frame()) Frame()->EnableNext(false);
}
