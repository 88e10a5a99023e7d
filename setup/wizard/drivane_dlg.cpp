/*
 * Runs the wizard frame: OnInitDialog creates every added page as a child dialog over the page
 * area and ends the dialog at once when the left bitmap is missing or the administrator check
 * fails. Next and Back both move through ShowPage, which keeps the leaving page's data and runs
 * the hooks for leaving the series and system pages. On the last page Next becomes Install and
 * hands the frame to RunInstallation, which reads Choices and the confirm page. AddPage,
 * SetTypedPages, SetLicenceShown and SetChineseFont must all come before the dialog is created.
 */
#include "drivane_dlg.h"

#include "Drivane_ids.h"
#include "about_dlg.h"
#include "administrators.h"
#include "confirm_page.h"
#include "install_sequence.h"
#include "language_choice.h"
#include "legal_page.h"
#include "mode_page.h"
#include "my_string.h"
#include "package_paths.h"
#include "series_page.h"
#include "setup_ini.h"
#include "shellapi.h"
#include "system_page.h"
#include "wingdi.h"

namespace {

// The About item of the system menu; the commands 16...31 all open the About box.
constexpr UINT kAboutCommand = 16;

std::string SetupText(const char* key) {
  return CMyString("Setup").GetText(key);
}

// The message of a model that does not support the detected Windows.
const char* UnsupportedOsMessage(OsType os) {
  switch (os) {
    case OsTypeNT:
      return "IDS_NOTSUPPORTNT";
    case OsType2003:
      return "IDS_NOTSUPPORT2003";
    case OsTypeVista:
      return "IDS_NOTSUPPORTVISTA";
    case OsType2008:
      return "IDS_NOTSUPPORT2008";
    default:
      return "IDS_NOTSUPPORTWin7";
  }
}

}  // namespace

// The manager is held by reference and must outlive the dialog; windows64_ is read once here and
// picks the series file path on each page change.
CDrivaneDlg::CDrivaneDlg(CPrinterInfManager& description)
    : CDialog(IDD_DRIVANE_DIALOG), description_(description), windows64_(IsWindows64()) {}

// Pages take their index in call order, so the calls must follow WizardPageIndex; the font flag is
// copied as it stands now, so SetChineseFont must come first.
void CDrivaneDlg::AddPage(CWizardPage* page, const char* title) {
  page->SetFrame(this);
  page->SetChineseFont(chineseFont_);
  pages_.push_back(page);
  titles_.emplace_back(title);
  dialogIds_.push_back(page->GetTemplateId());
}

void CDrivaneDlg::SetTypedPages(CPrinterSeries* series, CSetupModeSelect* mode, CSystemPage* system,
                                CSetupConfirm* confirm) {
  series_ = series;
  mode_ = mode;
  system_ = system;
  confirm_ = confirm;
}

void CDrivaneDlg::DeclareMessages(CMessageMap& on) {
  CDialog::DeclareMessages(on);
  on.Clicked(IDC_BACK, &CDrivaneDlg::OnBack);
}

BOOL CDrivaneDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The About id 16 keeps the low four bits clear, which OnSysCommand masks off.
  if (CMenu* menu = GetSystemMenu(FALSE)) {
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kAboutCommand, MessageTexts().GetText("IDS_ABOUTBOX"));
  }
  icon_ = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
  SetIcon(icon_, TRUE);
  SetIcon(icon_, FALSE);
  if (chineseFont_) ApplyChineseFont(*this, font_);

  // All pages are created now over the page area, in client coordinates, so moving between them
  // only shows and hides them.
  CRect area;
  GetDlgItem(IDC_PAGE_AREA)->GetWindowRect(&area);
  ScreenToClient(&area);
  for (CWizardPage* page : pages_) {
    page->Create(page->GetTemplateId(), this);
    page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER);
  }
  // current_ is still -1, so no leave hook runs; without a licence Next is enabled by hand, since
  // otherwise leaving the legal page is what sets it.
  if (licenceShown_) {
    ShowPage(kLegalPage);
  } else {
    EnableNext(true);
    ShowPage(kSeriesPage);
  }
  SetDlgItemText(IDC_BACK, SetupText("Back"));
  SetDlgItemText(IDOK, SetupText(pages_.size() == 1 ? "Install" : "Next"));
  SetDlgItemText(IDCANCEL, SetupText("Cancel"));

  // TRUE is still returned after EndDialog, which only marks the dialog to end.
  if (!LoadLeftPicture()) {
    AfxMessageBox(MessageTexts().GetText("IDS_ERR_NOLEFT"));
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (!CheckAdministrator()) {
    AfxMessageBox(MessageTexts().GetText("IDS_ADMIN"));
    EndDialog(IDCANCEL);
  }
  return TRUE;
}

bool CDrivaneDlg::LoadLeftPicture() {
  const std::string path = PackagePath("DRVCONFIG\\Left.bmp");
  left_ = static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  return left_ != nullptr;
}

// Windows 2000 and later: only members of the local Administrators group install printers.
bool CDrivaneDlg::CheckAdministrator() {
  // Relies on OsType's order: any value below OsType2000 skips the membership check.
  const OsType os = InstallOsType(DetectWindows());
  return os < OsType2000 || IsAdministratorsMember();
}

void CDrivaneDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show) return;
  SetWindowText(SetupText("Caption"));
  SetDlgItemText(IDC_HINT, SetupText("Help"));
}

// Stretches the whole bitmap to the picture control's client size, through the control's own DC,
// after the base painting.
void CDrivaneDlg::OnPaint() {
  CDialog::OnPaint();
  if (IsIconic() || !left_) return;
  HWND picture = ::GetDlgItem(m_hWnd, IDC_LEFT_PICTURE);
  RECT client{};
  ::GetClientRect(picture, &client);
  BITMAP info{};
  ::GetObjectA(left_, sizeof(info), &info);
  HDC target = ::GetDC(picture);
  HDC source = ::CreateCompatibleDC(target);
  // The memory DC's first bitmap is put back so left_ is no longer selected in it when DeleteDC
  // runs.
  HGDIOBJ previous = ::SelectObject(source, left_);
  ::StretchBlt(target, 0, 0, client.right, client.bottom, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  ::SelectObject(source, previous);
  ::DeleteDC(source);
  ::ReleaseDC(picture, target);
}

void CDrivaneDlg::OnDestroy() {
  if (left_) ::DeleteObject(left_);
  left_ = nullptr;
  CDialog::OnDestroy();
}

void CDrivaneDlg::EnableNext(bool enable) {
  GetDlgItem(IDOK)->EnableWindow(enable);
}

bool CDrivaneDlg::ShowPage(int index) {
  // forwards is taken before current_ changes; a page whose UpdateData fails keeps the wizard
  // where it is.
  const bool forwards = index > current_;
  if (current_ >= 0) {
    if (!pages_[current_]->UpdateData(TRUE)) return false;
    pages_[current_]->ShowWindow(SW_HIDE);
    // Going back from the mode page re-arms the baud default for the next forward exit from the
    // system page.
    if (current_ == kModePage && !forwards) baudDefaultPending_ = true;
    if (current_ == kLegalPage) EnableNext(series_->HasModels());
    if (current_ == kSeriesPage && forwards) LeaveSeriesPage();
    // An unsupported OS re-shows the system page and leaves current_ unchanged.
    if (current_ == kSystemPage && forwards && !LeaveSystemPage()) {
      pages_[current_]->ShowWindow(SW_SHOW);
      return false;
    }
  }
  current_ = index;
  pages_[current_]->ShowWindow(SW_SHOW);
  // The posted OK click passes the system page automatically once this call returns; OnBack
  // suppresses it through backInProgress_.
  if (current_ == kSystemPage && !backInProgress_)
    PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
  return true;
}

void CDrivaneDlg::LeaveSeriesPage() {
  // Advanced mode is offered only when the port section's advancedSetup is non-zero.
  description_.SetSeries(series_->Series());
  const PortSection ports = ReadPortSection(SeriesFileRelativePath(series_->Series(), windows64_), series_->Model());
  mode_->AllowAdvanced(ports.advancedSetup != 0);
}

// False, with the message shown, when the model does not support the detected Windows.
bool CDrivaneDlg::LeaveSystemPage() {
  const PortSection ports = ReadPortSection(SeriesFileRelativePath(series_->Series(), windows64_), series_->Model());
  // The flag starts true, so the first forward exit applies the series' baud rate once.
  if (baudDefaultPending_) {
    confirm_->ApplyBaudRate(ports.baudRate);
    baudDefaultPending_ = false;
  }
  const OsType os = system_->GetOsType();
  if (PortSectionSupportsOs(ports, os)) return true;
  AfxMessageBox(MessageTexts().GetText(UnsupportedOsMessage(os)));
  return false;
}

void CDrivaneDlg::OnOK() {
  const int last = static_cast<int>(pages_.size()) - 1;
  if (current_ == last) {
    OnInstall();
    return;
  }
  if (!ShowPage(current_ + 1)) return;
  if (current_ == last) ArriveAtLastPage();
  GetDlgItem(IDC_BACK)->EnableWindow(TRUE);
  GetDlgItem(IDOK)->SetFocus();
}

void CDrivaneDlg::ArriveAtLastPage() {
  const WizardChoices choices = Choices();
  description_.SetSeries(choices.series);
  confirm_->BuildPorts(choices.model, choices.series, choices.installMode, choices.osType);
  SetDlgItemText(IDOK, SetupText("Install"));
}

WizardChoices CDrivaneDlg::Choices() const {
  WizardChoices choices;
  choices.series = series_->Series();
  choices.model = series_->Model();
  choices.setAsDefault = series_->SetAsDefault();
  choices.installMode = mode_->Mode();
  choices.osType = system_->GetOsType();
  return choices;
}

void CDrivaneDlg::OnBack() {
  backInProgress_ = true;
  if (current_ > 0) {
    SetDlgItemText(IDOK, SetupText("Next"));
    // From the confirm page Back goes straight to the mode page, skipping the system page.
    ShowPage(current_ == kConfirmPage ? kModePage : current_ - 1);
  }
  if (!licenceShown_ && current_ == kSeriesPage) GetDlgItem(IDC_BACK)->EnableWindow(FALSE);
  if (current_ == kLegalPage) GetDlgItem(IDC_BACK)->EnableWindow(FALSE);
  EnableNext(true);
  backInProgress_ = false;
}

void CDrivaneDlg::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDrivaneDlg::OnInstall() {
  for (CWizardPage* page : pages_) page->UpdateData(TRUE);
  RunInstallation(*this);
}

void CDrivaneDlg::CloseAfterInstall() {
  for (CWizardPage* page : pages_)
    if (page->m_hWnd) page->DestroyWindow();
  EndDialog(IDOK);
}

void CDrivaneDlg::OnSysCommand(UINT id, LPARAM lparam) {
  if ((id & 0xFFF0) == kAboutCommand) {
    CAboutDlg about(chineseFont_);
    about.DoModal();
    return;
  }
  CDialog::OnSysCommand(id, lparam);
}

// F1: the guide's window when it is open, else the guide opened with its viewer.
BOOL CDrivaneDlg::OnHelpInfo(HELPINFO*) {
  const std::string caption = CMyString("Help Guide").GetText("Caption");
  // An empty caption skips the search; TRUE is returned in every case, so no default help runs.
  if (HWND guide = caption.empty() ? nullptr : ::FindWindowA(nullptr, caption.c_str())) {
    ::BringWindowToTop(guide);
    ::OpenIcon(guide);
    return TRUE;
  }
  ::ShellExecuteA(m_hWnd, "open", HelpFilePath().c_str(), nullptr, nullptr, SW_SHOW);
  return TRUE;
}
