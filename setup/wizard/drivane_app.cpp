/*
 * Starts the setup program. InitInstance sets the engine environment and runs the start-up checks,
 * then the wizard if they pass. It returns FALSE, so the application ends once the wizard closes.
 * The checks run in order: a single-instance mutex, an open uninstaller, a refused Windows, the
 * supported bitness, and whether the package offers any port. Each failure shows its message and
 * stops. RunWizard builds the frame and five pages, with one printer description shared by the
 * frame and the series page, and shows them modally.
 */
#include "drivane_app.h"

#include "confirm_page.h"
#include "drivane_dlg.h"
#include "engine_environment.h"
#include "errhandlingapi.h"
#include "handleapi.h"
#include "language_choice.h"
#include "legal_page.h"
#include "mode_page.h"
#include "package_paths.h"
#include "series_page.h"
#include "setup_ini.h"
#include "synchapi.h"
#include "system_page.h"
#include "windows_detection.h"

namespace {

// Texts come from the "Setup" section.
void ShowSetupText(const char* key) {
  AfxMessageBox(CMyString("Setup").GetText(key));
}

// Whether any series file of the running width offers a USB, parallel or serial port for the model of
// the last DEVICENAME entry.
bool PackageOffersPorts(bool windows64) {
  // Only the last model is checked: DEVICENUMBER 3 reads DEVICENAME3.
  const int count = ReadDeviceInt("DEVICENUMBER");
  const std::string entry = ReadDeviceString(("DEVICENAME" + std::to_string(count)).c_str());
  const std::string model = ParseModelEntry(entry).name;
  for (int series = 0; series < kSeriesCount; ++series) {
    const PortSection ports =
        ReadPortSection(SeriesFileRelativePath(static_cast<SeriesIndex>(series), windows64), model);
    if (ports.usbSupported || ports.lptSupported || ports.comSupported) return true;
  }
  return false;
}

}  // namespace

CDrivaneApp::~CDrivaneApp() {
  // Closing the handle at exit releases the single-instance mutex.
  if (instanceMutex_) ::CloseHandle(instanceMutex_);
}

BOOL CDrivaneApp::InitInstance() {
  AfxEnableControlContainer();
  SetEngineEnvironment(SetupProgramEnvironment());
  if (PassesStartupChecks()) RunWizard();
  return FALSE;
}

bool CDrivaneApp::PassesStartupChecks() {
  // The mutex is named after the application, and GetLastError must be read right after
  // CreateMutexA. A second start brings the first setup window forward and quits.
  instanceMutex_ = ::CreateMutexA(nullptr, TRUE, m_pszAppName.c_str());
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    if (HWND first = FindSetupWindow()) {
      ::SetForegroundWindow(first);
      ::OpenIcon(first);
    }
    return false;
  }
  if (FindUninstallerWindow()) {
    ShowSetupText("Close");
    return false;
  }
  if (IsRefusedWindows()) {
    ShowSetupText("Nonsupport");
    return false;
  }
  const bool windows64 = IsWindows64();
  // 1 means 32-bit only and 2 means 64-bit only; any other value accepts both.
  const int widths = ReadDeviceInt("Supported32OR64");
  if (widths == 1 && windows64) {
    AfxMessageBox(MessageTexts().GetText("IDS_X64"));
    return false;
  }
  if (widths == 2 && !windows64) {
    AfxMessageBox(MessageTexts().GetText("IDS_X32"));
    return false;
  }
  if (!PackageOffersPorts(windows64)) {
    ShowSetupText("PortNull");
    return false;
  }
  return true;
}

void CDrivaneApp::RunWizard() {
  CPrinterInfManager description;
  const bool licenceShown = ReadDeviceInt("LOADLICENSE") != 0;
  const bool chineseFont = CurrentLanguage().chineseFont;
  CDrivaneDlg frame(description);
  CLegalDlg legal;
  CPrinterSeries series(description);
  CSetupModeSelect mode;
  CSystemPage system;
  CSetupConfirm confirm;
  frame.SetLicenceShown(licenceShown);
  legal.SetLicenceShown(licenceShown);
  frame.SetChineseFont(chineseFont);
  frame.AddPage(&legal, "阅读版权声明");
  frame.AddPage(&series, "STEP 2\tSelect Install Module");
  frame.AddPage(&mode, "选择安装模式");
  frame.AddPage(&system, "STEP 1\tSelect Install OS");
  frame.AddPage(&confirm, "STEP 3\tSet Printer Port and Confirm Setup");
  frame.SetTypedPages(&series, &mode, &system, &confirm);
  // The frame lives on the stack, so m_pMainWnd points at it only during DoModal and is cleared
  // before the frame is destroyed.
  m_pMainWnd = &frame;
  frame.DoModal();
  m_pMainWnd = nullptr;
}
