/*
 * Runs the uninstaller's main dialog: start-up locates the list file, lists the removable entries,
 * sets the localized texts and loads the print spooler library for driver deletion. Uninstall
 * first checks that no printer holds jobs, then disables the controls and starts WalkThread, which
 * runs the removal engine on a worker thread. The engine reaches the dialog only through
 * WorkerView, whose calls are synchronous messages, so every change to the list, log and controls
 * happens on the dialog's thread while the worker waits. walking_ is set from the start of the
 * walk until kWorkerEnded arrives, and while it is set a second Uninstall and Cancel are both
 * ignored.
 */
#include "pruvex_dlg.h"

#include <algorithm>

#include "Pruvex_ids.h"
#include "about_dlg.h"
#include "chinese_font.h"
#include "entry_list.h"
#include "libloaderapi.h"
#include "os_family.h"
#include "processthreadsapi.h"
#include "reboot_dlg.h"
#include "shellapi.h"
#include "stringapiset.h"
#include "uninstall_texts.h"
#include "usb_driver_removal.h"

namespace {

// The About item of the system menu; the commands 16...31 all open the About box.
constexpr UINT kAboutCommand = 16;
constexpr UINT kLastAboutCommand = 31;

// Messages from the private WM_APP range, each sent with SendMessage by WorkerView, so the worker
// waits until the dialog's thread has handled the message and returned a result.
enum WorkerMessage : UINT {
  kWorkerLog = WM_APP + 1,
  kWorkerControls,
  kWorkerConfirmRestart,
  kWorkerFinishLog,
  kWorkerEnded,
};

// EnumWindows callback that stops the enumeration (returns FALSE) at the first window titled
// exactly "Uninstall" that belongs to another process, and stores it through `found`.
BOOL CALLBACK FindForeignUninstallWindow(HWND window, LPARAM found) {
  char title[16] = {};
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  // A title that is empty, or longer than 15 characters and so cut off by the buffer, never equals
  // "Uninstall", so the enumeration goes on to the next window.
  if (process == ::GetCurrentProcessId() || !::GetWindowTextA(window, title, sizeof title) ||
      std::string(title) != "Uninstall")
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Gives null when no window of another process has the title.
HWND FindHelpWindow() {
  HWND found = nullptr;
  ::EnumWindows(&FindForeignUninstallWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Looks the key up in the "Uninstall" section of the uninstaller's text table.
std::string UninstallText(const char* key) {
  return pruvex::CMyString("Uninstall").GetText(key);
}

}  // namespace

// The dialog as the worker sees it: every call a synchronous message to the dialog or its list.
class CPruvexDlg::WorkerView : public RemovalView {
 public:
  // The list's handle is read here, on the dialog's thread, and then used from the worker thread.
  explicit WorkerView(CPruvexDlg& dialog) : dialog_(dialog), list_(dialog.entries_.GetSafeHwnd()) {}

  // A SendMessage to a window of another thread is handled on that window's thread, and the worker
  // waits for the result.
  int EntryCount() override { return static_cast<int>(::SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); }
  // Reads column 0 as UTF-16, at most 259 characters plus the terminator, then converts it to the
  // ANSI code page; 520 bytes holds 259 double-byte characters (518 bytes) and the terminator.
  std::string EntryName(int index) override {
    WCHAR text[260] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 260;
    ::SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    char narrow[520] = {};
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
  }
  // The state image index sits in bits 12 to 15, and with check boxes index 2 means checked; for
  // example, state 0x2000 shifted right by 12 gives 2.
  bool IsEntryChecked(int index) override {
    const auto state = ::SendMessageA(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK);
    return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
  }
  // Deleting an item moves every later item down one index.
  void RemoveEntry(int index) override { ::SendMessageA(list_, LVM_DELETEITEM, static_cast<WPARAM>(index), 0); }
  // The string's address stays valid only because SendMessage does not return until OnWorkerLog
  // has copied the line into the log.
  void Log(const std::string& line) override { dialog_.SendMessage(kWorkerLog, 0, reinterpret_cast<LPARAM>(&line)); }
  void SetControls(Controls controls) override { dialog_.SendMessage(kWorkerControls, static_cast<WPARAM>(controls)); }
  bool UsbDriverRequested() override {
    return ::SendMessageA(::GetDlgItem(dialog_.m_hWnd, IDC_USB_DRIVER), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // True only when the restart prompt ended with OK (Yes).
  bool ConfirmRestart() override { return dialog_.SendMessage(kWorkerConfirmRestart) == IDOK; }
  void FinishLog() override { dialog_.SendMessage(kWorkerFinishLog); }

 private:
  CPruvexDlg& dialog_;
  HWND list_;
};

CPruvexDlg::CPruvexDlg(bool chineseFont) : CDialog(IDD_PRUVEX_DIALOG), chineseFont_(chineseFont) {}

// After this, deleteDriverEx_ points into a library that has been unloaded.
CPruvexDlg::~CPruvexDlg() {
  if (winspool_) ::FreeLibrary(winspool_);
}

void CPruvexDlg::DeclareMessages(CMessageMap& on) {
  CDialog::DeclareMessages(on);
  on.Clicked(IDC_UNINSTALL, &CPruvexDlg::OnUninstall);
  on.Clicked(IDC_SELECT, &CPruvexDlg::OnSelect);
  on.Message(kWorkerLog, &CPruvexDlg::OnWorkerLog);
  on.Message(kWorkerControls, &CPruvexDlg::OnWorkerControls);
  on.Message(kWorkerConfirmRestart, &CPruvexDlg::OnWorkerConfirmRestart);
  on.Message(kWorkerFinishLog, &CPruvexDlg::OnWorkerFinishLog);
  on.Message(kWorkerEnded, &CPruvexDlg::OnWorkerEnded);
}

// The order matters: controls are attached before they are filled, and host64_ and os_ are set
// before the entries are listed. Each early return leaves the steps after it undone, and the
// dialog stays open.
BOOL CPruvexDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  entries_.SubclassDlgItem(IDC_ENTRIES, this);
  log_.SubclassDlgItem(IDC_LOG, this);
  if (chineseFont_) ApplyUninstallChineseFont(*this, font_);
  if (CMenu* menu = GetSystemMenu(FALSE)) {
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kAboutCommand, MessageText("IDS_ABOUTBOX").c_str());
  }
  icon_ = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
  SetIcon(icon_, TRUE);
  SetIcon(icon_, FALSE);
  // WalkThread reads both values later, so they have to be set before any walk starts.
  host64_ = IsWow64Host();
  os_ = DetectOsType();
  entries_.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT);
  // FindListFile has already shown its message and ended the dialog.
  if (!FindListFile()) return TRUE;
  FillEntries();
  AppendLog(MessageText("IDS_SELECTPRN1"));
  SetTexts();
  // When the library cannot be loaded, the USB check box keeps the state it has in the dialog
  // resource.
  if (!LoadWinspool()) return TRUE;
  GetDlgItem(IDC_USB_DRIVER)->EnableWindow(UsbDriverRemovable(host64_));
  return TRUE;
}

// IniSearchMessageKey gives the key of the message to show when the search fails, or null when it
// succeeds.
bool CPruvexDlg::FindListFile() {
  const IniLocation location = FindUninstallIni();
  if (const char* key = IniSearchMessageKey(location.result)) {
    AfxMessageBox(MessageText(key));
    EndDialog(IDCANCEL);
    return false;
  }
  ini_ = UninstallIni(location.path);
  return true;
}

// An empty list disables only Select; Uninstall stays enabled and still runs a walk.
void CPruvexDlg::FillEntries() {
  for (const std::string& entry : ListRemovableEntries(ini_, host64_))
    entries_.InsertItem(entries_.GetItemCount(), entry);
  if (entries_.GetItemCount() == 0) GetDlgItem(IDC_SELECT)->EnableWindow(FALSE);
}

void CPruvexDlg::SetTexts() {
  SetWindowText(UninstallText("Title"));
  SetDlgItemText(IDC_NOTE, UninstallText("Note"));
  SetDlgItemText(IDC_UNINSTALL, UninstallText("Uninstall"));
  SetDlgItemText(IDC_SELECT, UninstallText("Select"));
  SetDlgItemText(IDCANCEL, UninstallText("Exit"));
  SetDlgItemText(IDC_USB_DRIVER, UninstallText("USBuninstall"));
}

// DeletePrinterDriverExA is looked up at run time, so deleteDriverEx_ is null when the library
// does not export it.
bool CPruvexDlg::LoadWinspool() {
  winspool_ = ::LoadLibraryA("Winspool.drv");
  if (!winspool_) {
    AfxMessageBox("no Winspool lib  ");
    return false;
  }
  deleteDriverEx_ = reinterpret_cast<DeletePrinterDriverExFunction>(
      reinterpret_cast<void*>(::GetProcAddress(winspool_, "DeletePrinterDriverExA")));
  return true;
}

// Selecting the new line scrolls the log down to it.
void CPruvexDlg::AppendLog(const std::string& line) {
  log_.SetCurSel(log_.AddString(line));
}

void CPruvexDlg::OnSelect() {
  for (int i = 0; i < entries_.GetItemCount(); ++i) entries_.SetCheck(i, TRUE);
}

// Creates view_ before the thread starts, because WalkThread dereferences it at once. When the
// thread cannot be started, walking_ and the controls go back to their state before the click.
void CPruvexDlg::OnUninstall() {
  if (walking_ || !NoPrinterHoldsJobs([this](const std::string& line) { AppendLog(line); })) return;
  view_ = std::make_unique<WorkerView>(*this);
  walking_ = true;
  // A direct call, because this already runs on the dialog's thread.
  OnWorkerControls(static_cast<WPARAM>(RemovalView::Controls::Disabled), 0);
  if (!AfxBeginThread(&CPruvexDlg::WalkThread, this)) {
    walking_ = false;
    OnWorkerControls(static_cast<WPARAM>(RemovalView::Controls::AllEnabled), 0);
  }
}

// Runs on the worker thread and reads the dialog's fields, which OnInitDialog set. Each log line
// from the engine goes through view.Log as a message. kWorkerEnded is the last message the worker
// sends.
UINT CPruvexDlg::WalkThread(LPVOID parameter) {
  auto& dialog = *static_cast<CPruvexDlg*>(parameter);
  WorkerView& view = *dialog.view_;
  RemovalContext context{dialog.ini_, dialog.os_, dialog.host64_, dialog.deleteDriverEx_,
                         [&view](const std::string& line) { view.Log(line); }};
  RunRemovalEngine(view, context, UninstallText("CaptionName"));
  dialog.SendMessage(kWorkerEnded);
  return 0;
}

LRESULT CPruvexDlg::OnWorkerLog(WPARAM, LPARAM line) {
  AppendLog(*reinterpret_cast<const std::string*>(line));
  return 0;
}

// AllEnabled enables every control; Disabled disables every control, Cancel too; any other value
// disables the four controls and leaves only Cancel enabled, which is the state a finished walk
// shows.
LRESULT CPruvexDlg::OnWorkerControls(WPARAM controls, LPARAM) {
  const auto state = static_cast<RemovalView::Controls>(controls);
  const BOOL enable = state == RemovalView::Controls::AllEnabled;
  for (int id : {IDC_UNINSTALL, IDC_ENTRIES, IDC_SELECT, IDC_USB_DRIVER}) GetDlgItem(id)->EnableWindow(enable);
  GetDlgItem(IDCANCEL)->EnableWindow(state != RemovalView::Controls::Disabled);
  return 0;
}

// The modal result, IDOK or IDCANCEL, goes back as the message result, and ConfirmRestart compares
// it with IDOK.
LRESULT CPruvexDlg::OnWorkerConfirmRestart(WPARAM, LPARAM) {
  CRebootDlg reboot(chineseFont_ ? &font_ : nullptr, this);
  return reboot.DoModal();
}

// Measures every log line in the list box's own font and sets the horizontal scroll extent to the
// widest line plus 4 pixels. The old font is selected back into the device context before it is
// released.
LRESULT CPruvexDlg::OnWorkerFinishLog(WPARAM, LPARAM) {
  int widest = 0;
  HDC dc = ::GetDC(log_.GetSafeHwnd());
  HGDIOBJ previous = ::SelectObject(dc, log_.GetFont());
  for (int i = 0; i < log_.GetCount(); ++i) {
    std::string line;
    log_.GetText(i, line);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  ::SelectObject(dc, previous);
  ::ReleaseDC(log_.GetSafeHwnd(), dc);
  log_.SetHorizontalExtent(widest + 4);
  // On an empty log this passes -1, which clears the selection.
  log_.SetCurSel(log_.GetCount() - 1);
  return 0;
}

// Clears only the flag; the worker sets the controls itself through SetControls.
LRESULT CPruvexDlg::OnWorkerEnded(WPARAM, LPARAM) {
  walking_ = false;
  return 0;
}

// The dialog stays while the walk runs: the worker writes to its list and log until it ends.
void CPruvexDlg::OnCancel() {
  // Esc and the close box do nothing while the worker is running.
  if (walking_) return;
  CDialog::OnCancel();
}

void CPruvexDlg::OnSysCommand(UINT id, LPARAM lparam) {
  // The low four bits of a system command are masked off, so each id from 16 through 31 becomes
  // 16.
  if ((id & 0xFFF0) >= kAboutCommand && (id & 0xFFF0) <= kLastAboutCommand) {
    CAboutDlg about(chineseFont_, this);
    about.DoModal();
    return;
  }
  CDialog::OnSysCommand(id, lparam);
}

// The help window is titled "Uninstall" like the English main dialog: only a window of another process
// counts.
BOOL CPruvexDlg::OnHelpInfo(HELPINFO*) {
  // An open help window is brought to the top and restored if it is minimized; no second copy of
  // the help is opened.
  if (HWND help = FindHelpWindow()) {
    ::BringWindowToTop(help);
    ::OpenIcon(help);
    return TRUE;
  }
  // ShellExecute returns a value above 32 on success, so the Chinese help file is tried only when
  // the English one fails to open. Both paths are relative to the current directory.
  const auto opened = reinterpret_cast<INT_PTR>(
      ::ShellExecuteA(m_hWnd, "open", ".\\Uninstall_EN.CHM", nullptr, nullptr, SW_SHOWNORMAL));
  if (opened <= 32) ::ShellExecuteA(m_hWnd, "open", ".\\Uninstall_CN.CHM", nullptr, nullptr, SW_SHOWNORMAL);
  return TRUE;
}

// When minimized, the icon is drawn centred in the client area; for example, a 36-pixel width and
// a 32-pixel icon give x = (36 - 32 + 1) / 2 = 2.
void CPruvexDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client{};
  GetClientRect(&client);
  const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
  ::DrawIcon(dc, x, y, icon_);
  ::EndPaint(m_hWnd, &paint);
}

// The icon also serves as the cursor while the minimized window is dragged.
HCURSOR CPruvexDlg::OnQueryDragIcon() {
  return static_cast<HCURSOR>(icon_);
}
