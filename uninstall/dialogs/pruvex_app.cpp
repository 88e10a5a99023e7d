/*
 * Starts the uninstaller. PassesStartupChecks admits a single copy and refuses to go on while the
 * setup program is open or the user lacks the rights. InitInstance then runs the main dialog
 * modally. The named mutex stays open until the application object is destroyed.
 */
#include "pruvex_app.h"

#include <initializer_list>

#include "administrators.h"
#include "errhandlingapi.h"
#include "handleapi.h"
#include "os_family.h"
#include "pruvex_dlg.h"
#include "synchapi.h"
#include "uninstall_texts.h"
#include "winuser.h"

namespace {

HWND FindFirstWindow(std::initializer_list<const char16_t*> titles) {
  for (const char16_t* title : titles)
    if (HWND found = ::FindWindowW(nullptr, title)) return found;
  return nullptr;
}

// Windows 2000 and later: only members of the local Administrators group remove printers, monitors
// and processors, so another user is refused before anything is listed.
bool UserMayUninstall() {
  return DetectOsType() < OsType2000 || IsAdministratorsMember();
}

}  // namespace

CPruvexApp::~CPruvexApp() {
  if (instanceMutex_) ::CloseHandle(instanceMutex_);
}

BOOL CPruvexApp::InitInstance() {
  if (!PassesStartupChecks()) return FALSE;
  CPruvexDlg dialog(CurrentLanguageUsesChineseFont());
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  // Returning FALSE ends the application once the modal dialog closes, and m_pMainWnd is cleared
  // before the dialog object goes out of scope.
  return FALSE;
}

bool CPruvexApp::PassesStartupChecks() {
  instanceMutex_ = ::CreateMutexA(nullptr, TRUE, m_pszAppName.c_str());
  // GetLastError must be read right after CreateMutexA. If the mutex already exists but none of
  // these windows can be found, this copy goes on running.
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    if (HWND first = FindFirstWindow({u"打印机卸载程序", u"Uninstall", u"Desinstalar"})) {
      ::SetForegroundWindow(first);
      ::OpenIcon(first);
      return false;
    }
  }
  if (FindFirstWindow({u"打印机驱动安装程序", u"Drivane", u"Setup do Driver da Impressora"})) {
    AfxMessageBox(pruvex::CMyString("Uninstall").GetText("Close"));
    return false;
  }
  if (!UserMayUninstall()) {
    AfxMessageBox(MessageText("IDS_ADMIN"));
    return false;
  }
  return true;
}
