// The Main page's driver log settings: recording on or off with the kinds of files kept, the log folder
// chosen in the shell's folder browser, and the log viewer of the package started on that folder.
#include <memory>

#include "combaseapi.h"
#include "core/plugin_state.h"
#include "pages/main_page.h"
#include "pages/main_page_arguments.h"
#include "pages/main_page_parts.h"
#include "shellapi.h"
#include "shlobj.h"
#include "sysinfoapi.h"
#include "text/text_lookup.h"
#include "winerror.h"
#include "winuser.h"

namespace {

constexpr const WCHAR* kDriverName = u"ThermalWvx3364";
constexpr const WCHAR* kViewerPath = u"ORVADriverlog\\ORVADriverlogViewer.exe";
constexpr std::size_t kDriveRootLength = 3;

void EnableLogControls(HWND window, bool enable) {
  EnableControls(window,
                 {IDC_MAIN_LOG_FOLDER, IDC_MAIN_LOG_BROWSE, IDC_MAIN_LOG_VIEWER, IDC_MAIN_LOG_PRN, IDC_MAIN_LOG_BMP,
                  IDC_MAIN_LOG_JPEG},
                 enable);
}

void ToggleLog(const MainPage& page) {
  MarkChanged(page);
  const bool on = IsChecked(page.window, IDC_MAIN_LOG);
  // Turning recording on checks PRN files; turning it off also unchecks BMP and JPEG.
  SetChecked(page.window, IDC_MAIN_LOG_PRN, on);
  if (!on) {
    SetChecked(page.window, IDC_MAIN_LOG_BMP, false);
    SetChecked(page.window, IDC_MAIN_LOG_JPEG, false);
  }
  EnableLogControls(page.window, on);
  // In the record, on means PRN files only and off means no kinds kept.
  page.record.logEnabled = on ? 1 : 0;
  page.record.logPrnFiles = on ? 1 : 0;
  page.record.logBmpFiles = 0;
  page.record.logJpegFiles = 0;
}

// A reference into the record, so the caller sets the flag; any other id means JPEG.
BYTE& KindOfFiles(const MainPage& page, int id) {
  if (id == IDC_MAIN_LOG_PRN) return page.record.logPrnFiles;
  return id == IDC_MAIN_LOG_BMP ? page.record.logBmpFiles : page.record.logJpegFiles;
}

// Deleter that frees the folder browser's item list with CoTaskMemFree, so it is released on every
// return from BrowseForFolder.
struct ItemListFree {
  void operator()(void* list) const { CoTaskMemFree(list); }
};

void BrowseForFolder(const MainPage& page) {
  const ShellFolderFunctions& shell = Plugin().shell;
  // Without the browser function nothing happens and the page is not marked changed.
  if (!shell.browseForFolder) return;
  MarkChanged(page);
  WCHAR displayName[MAX_PATH] = {};
  BROWSEINFOW browse{};
  browse.hwndOwner = page.window;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = u"";
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  const std::unique_ptr<void, ItemListFree> chosen(shell.browseForFolder(&browse));
  WCHAR path[MAX_PATH] = {};
  // A cancelled browse returns null and leaves the folder field and record unchanged, though the
  // page was already marked changed.
  if (!chosen || !shell.getPathFromIdList ||
      !shell.getPathFromIdList(static_cast<PCIDLIST_ABSOLUTE>(chosen.get()), path))
    return;
  SetDlgItemTextW(page.window, IDC_MAIN_LOG_FOLDER, path);
  StoreFieldText(page.record.logFolder, path);
}

std::u16string ViewerProgram() {
  WCHAR system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  // A failed call (0) or a too-small buffer leaves the directory empty, so only the relative
  // viewer path remains.
  const std::u16string_view directory(system, length < MAX_PATH ? length : 0);
  return std::u16string(directory.substr(0, kDriveRootLength)) + kViewerPath;
}

bool IsWindows2000() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  return GetVersionExW(&version) && version.dwMajorVersion == 5 && version.dwMinorVersion == 0;
}

// The driver name and the log folder reach the viewer as two arguments, whatever the folder holds.
void StartViewer(const MainPage& page) {
  const std::u16string program = ViewerProgram();
  const std::u16string parameters = JoinArguments({kDriverName, FieldText(page.record.logFolder)});
  const auto started = reinterpret_cast<INT_PTR>(
      ShellExecuteW(page.window, u"open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
  // Only file-not-found shows a message, and not on version 5.0; other failures stay silent.
  if (started == SE_ERR_FNF && !IsWindows2000())
    ShowMessage(page.window, Message(MessageText::layoutViewer), Message(MessageText::error), MB_OK);
}

}  // namespace

void ShowLogSettings(const MainPage& page) {
  const HWND window = page.window;
  const PrivateSettings& record = page.record;
  SetChecked(window, IDC_MAIN_LOG, record.logEnabled != 0);
  // When on, only the folder, browse and viewer controls are enabled here; the three kinds keep
  // the enable state the dialog gives them.
  if (record.logEnabled != 0)
    EnableControls(window, {IDC_MAIN_LOG_FOLDER, IDC_MAIN_LOG_BROWSE, IDC_MAIN_LOG_VIEWER}, true);
  else
    EnableLogControls(window, false);
  // The folder edit is read-only, so it changes only through the browser.
  SendDlgItemMessageW(window, IDC_MAIN_LOG_FOLDER, EM_SETREADONLY, TRUE, 0);
  SetDlgItemTextW(window, IDC_MAIN_LOG_FOLDER, FieldText(record.logFolder).c_str());
  SetChecked(window, IDC_MAIN_LOG_PRN, record.logPrnFiles != 0);
  SetChecked(window, IDC_MAIN_LOG_BMP, record.logBmpFiles != 0);
  SetChecked(window, IDC_MAIN_LOG_JPEG, record.logJpegFiles != 0);
}

bool HandleLogCommand(const MainPage& page, int id, int code) {
  switch (id) {
    case IDC_MAIN_LOG:
      if (code == BN_CLICKED) ToggleLog(page);
      // Each id of this page returns true even for other notifications, so the caller stops
      // looking; false lets another handler try.
      return true;
    case IDC_MAIN_LOG_BROWSE:
      if (code == BN_CLICKED) BrowseForFolder(page);
      return true;
    case IDC_MAIN_LOG_VIEWER:
      if (code == BN_CLICKED) StartViewer(page);
      return true;
    case IDC_MAIN_LOG_PRN:
    case IDC_MAIN_LOG_BMP:
    case IDC_MAIN_LOG_JPEG:
      if (code != BN_CLICKED) return true;
      MarkChanged(page);
      // The checkbox already shows its new state when BN_CLICKED arrives, so the flag copies it.
      KindOfFiles(page, id) = IsChecked(page.window, id) ? 1 : 0;
      return true;
    default:
      return false;
  }
}
