#include "pages/tests/main_sheet_fixture.h"

#include <gtest/gtest.h>

#include "Wvx3364UI_ids.h"
#include "automation/automation.h"
#include "commctrl.h"
#include "core/oem_ui_plugin.h"
#include "libloaderapi.h"
#include "pages/main_page.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

// Set on the observed Main page's WM_INITDIALOG and cleared on its WM_DESTROY. The constructor
// resets it so that a test never sees an earlier test's page.
HWND g_mainPage = nullptr;
// Stays CB_ERR until a Main page initialises, so PaperSelectionAtOpening reports CB_ERR for a
// sheet whose Main page never opened.
LRESULT g_paperAtOpening = CB_ERR;

// The Main page's procedure as the sheet calls it, with the paper list's selection noted right after the
// page opened (the sheet shows the page, and the page reselects the host's paper, before any step runs).
INT_PTR CALLBACK ObservedMainPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // The real procedure runs first, so the selection read below is the one MainPageProc left after
  // handling its own WM_INITDIALOG.
  const INT_PTR result = MainPageProc(page, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    g_mainPage = page;
    g_paperAtOpening = SendDlgItemMessageW(page, IDC_MAIN_PAPER, CB_GETCURSEL, 0, 0);
  }
  // Only the recorded page clears the global, so destroying another Main page window leaves it
  // alone.
  if (message == WM_DESTROY && g_mainPage == page) g_mainPage = nullptr;
  return result;
}

// The pages standing for the host's: they accept every notification.
INT_PTR CALLBACK HostPageProc(HWND page, UINT message, WPARAM, LPARAM) {
  // Returning TRUE lets the dialog manager set the default focus.
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_NOTIFY) return FALSE;
  SetWindowLongPtrW(page, DWLP_MSGRESULT, 0);
  return TRUE;
}

HPROPSHEETPAGE HostPage(LPCWSTR title) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_USETITLE;
  page.hInstance = GetModuleHandleW(nullptr);
  page.pszTemplate = MAKEINTRESOURCEW(IDD_VERSION);
  page.pszTitle = title;
  page.pfnDlgProc = HostPageProc;
  return CreatePropertySheetPageW(&page);
}

}  // namespace

// One sheet as the host holds it: the plug-in's object with the parameters it was given, the pages made
// from the records the plug-in added, and the results pages reported.
struct MainSheetTest::HostSheet {
  // Each sheet gets its own plug-in object, released in the destructor.
  OemUiPlugin* plugin = new OemUiPlugin;
  // Both parameter blocks point at this one object.
  OEMUIOBJ uiObject{sizeof(OEMUIOBJ), nullptr};
  std::u16string printer;
  OEMCUIPPARAM common{};
  OEMUIPSPARAM sheet{};
  std::vector<HPROPSHEETPAGE> pages;
  // The lParam1 and lParam2 of each CPSFUNC_SET_RESULT call, in call order.
  std::vector<std::pair<LPARAM, LPARAM>> results;
  std::u16string caption;
  // Set only for the modeless sheets; the modal document sheet's window is already gone when
  // PropertySheetW returns.
  HWND frame = nullptr;

  explicit HostSheet(std::u16string printerName) : printer(std::move(printerName)) {
    common.cbSize = sizeof(common);
    common.poemuiobj = &uiObject;
    // The name points into this object's own string, so a HostSheet must stay where it is: it is
    // held by unique_ptr and cannot be copied.
    common.pPrinterName = printer.data();
    sheet.cbSize = sizeof(sheet);
    sheet.poemuiobj = &uiObject;
    sheet.pPrinterName = printer.data();
  }
  ~HostSheet() {
    // The IsWindow check allows for a frame that a step has already closed.
    if (frame && IsWindow(frame)) DestroyWindow(frame);
    plugin->Release();
  }
  HostSheet(const HostSheet&) = delete;
  HostSheet& operator=(const HostSheet&) = delete;

  PROPSHEETUI_INFO Info(WORD reason) {
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof(info);
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Flags = PSUIINFO_UNICODE;
    info.Reason = reason;
    // SheetCallback casts hComPropSheet back to this HostSheet. lParamInit carries the
    // OEMUIPSPARAM the plug-in fills.
    info.hComPropSheet = this;
    info.pfnComPropSheet = SheetCallback;
    info.lParamInit = reinterpret_cast<LPARAM>(&sheet);
    return info;
  }

  // The header points into `pages` and `caption`, so neither may change between this call and
  // PropertySheetW.
  PROPSHEETHEADERW Header(DWORD flags, UINT start) {
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = flags;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = caption.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = start;
    header.phpage = pages.data();
    return header;
  }
};

// The record starts at its defaults, and the globals are reset so the first step sees no stale
// Main page.
MainSheetTest::MainSheetTest(const vwin::testing::MachineSpec& spec) : PageSheetTest(spec) {
  FillDefaults(record_);
  g_mainPage = nullptr;
  g_paperAtOpening = CB_ERR;
}

// The extra sheets go first, so their frames close and their plug-in objects are released before
// otherRecords_ frees the records they point at. Draining the queue afterwards keeps messages
// posted by destroyed windows from reaching the next test.
MainSheetTest::~MainSheetTest() {
  devices_.clear();
  otherRecords_.clear();
  document_.reset();
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

LONG_PTR CALLBACK MainSheetTest::SheetCallback(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  auto* host = static_cast<HostSheet*>(sheet);
  // Each result is kept and acknowledged with 1; any function other than these two is answered 0.
  if (function == CPSFUNC_SET_RESULT) {
    host->results.emplace_back(lParam1, lParam2);
    return 1;
  }
  if (function != CPSFUNC_ADD_PROPSHEETPAGEW) return 0;
  // The record is copied, so the procedure can be swapped without changing the plug-in's own
  // record.
  PROPSHEETPAGEW record = *reinterpret_cast<const PROPSHEETPAGEW*>(lParam1);
  if (record.pfnDlgProc == MainPageProc) record.pfnDlgProc = ObservedMainPageProc;
  HPROPSHEETPAGE page = CreatePropertySheetPageW(&record);
  // A page that fails to be created returns 0 to the plug-in and is left out of the sheet.
  if (page) host->pages.push_back(page);
  return reinterpret_cast<LONG_PTR>(page);
}

INT_PTR MainSheetTest::RunDocumentSheet(std::vector<Step> steps, int start) {
  // The items are rebuilt from options_ on every run, so a test can change options_ before calling
  // this.
  items_ = std::make_unique<FakeOptionItems>(options_);
  document_ = std::make_unique<HostSheet>(kPrinter);
  HostSheet& host = *document_;
  host.common.pOEMDM = &record_;
  host.common.pDrvOptItems = items_->items();
  host.common.cDrvOptItems = items_->count();
  host.sheet.pOEMDM = &record_;
  host.caption = std::u16string(kPrinter) + u" Printing Preferences";
  // With publishHostUi_ false, the plug-in never receives the host interface.
  if (publishHostUi_) {
    EXPECT_EQ(host.plugin->PublishDriverInterface(&driverUi_), S_OK);
  }
  // CommonUIProp must come before DocumentPropertySheets, as the host calls them.
  EXPECT_EQ(host.plugin->CommonUIProp(OEMCUIP_DOCPROP, &host.common), S_OK);
  // The two host pages come first, so the plug-in's pages start at index 2, which is kMainTab.
  host.pages = {HostPage(u"Layout"), HostPage(u"Paper/Quality")};
  PROPSHEETUI_INFO info = host.Info(PROPSHEETUI_REASON_INIT);
  EXPECT_EQ(host.plugin->DocumentPropertySheets(&info, info.lParamInit), S_OK);
  PROPSHEETHEADERW header = host.Header(PSH_DEFAULT, static_cast<UINT>(start));
  const INT_PTR result =
      RunSheet(header, std::move(steps), [] { return g_mainPage ? GetParent(g_mainPage) : GetActiveWindow(); });
  PROPSHEETUI_INFO destroy = host.Info(PROPSHEETUI_REASON_DESTROY);
  // lParam of the destroy call is whether PropertySheetW returned a positive value.
  host.plugin->DocumentPropertySheets(&destroy, result > 0);
  return result;
}

HWND MainSheetTest::OpenDeviceSheet(const std::u16string& printer) {
  auto& host = *devices_.emplace_back(std::make_unique<HostSheet>(printer));
  host.caption = printer + u" Properties";
  EXPECT_EQ(host.plugin->CommonUIProp(OEMCUIP_PRNPROP, &host.common), S_OK);
  host.pages = {HostPage(u"General")};
  PROPSHEETUI_INFO info = host.Info(PROPSHEETUI_REASON_INIT);
  EXPECT_EQ(host.plugin->DevicePropertySheets(&info, info.lParamInit), S_OK);
  PROPSHEETHEADERW header = host.Header(PSH_MODELESS, 0);
  // The active window is noted and reactivated afterwards, so the modeless frame does not take
  // activation from the window a step works in.
  const HWND active = GetActiveWindow();
  host.frame = reinterpret_cast<HWND>(PropertySheetW(&header));
  // Behind the document sheet, which the person goes on working in.
  SetWindowPos(host.frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (active) SetActiveWindow(active);
  // Lets the new frame process its pending messages before the step continues.
  sim::settle();
  return host.frame;
}

HWND MainSheetTest::OpenDocumentSheet(const std::u16string& printer) {
  // Each extra document sheet gets its own defaults-filled record, so it never shares record_ with
  // the main document sheet.
  auto& record = *otherRecords_.emplace_back(std::make_unique<PrivateSettings>());
  FillDefaults(record);
  auto& host = *devices_.emplace_back(std::make_unique<HostSheet>(printer));
  host.caption = printer + u" Printing Preferences";
  host.common.pOEMDM = &record;
  host.sheet.pOEMDM = &record;
  EXPECT_EQ(host.plugin->CommonUIProp(OEMCUIP_DOCPROP, &host.common), S_OK);
  host.pages = {HostPage(u"Layout"), HostPage(u"Paper/Quality")};
  PROPSHEETUI_INFO info = host.Info(PROPSHEETUI_REASON_INIT);
  EXPECT_EQ(host.plugin->DocumentPropertySheets(&info, info.lParamInit), S_OK);
  PROPSHEETHEADERW header = host.Header(PSH_MODELESS, 0);
  const HWND active = GetActiveWindow();
  host.frame = reinterpret_cast<HWND>(PropertySheetW(&header));
  SetWindowPos(host.frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (active) SetActiveWindow(active);
  sim::settle();
  return host.frame;
}

const std::vector<std::pair<LPARAM, LPARAM>>& MainSheetTest::ReportedResults() const {
  // Dereferences document_, so it is valid only after RunDocumentSheet.
  return document_->results;
}

HWND MainSheetTest::MainPage() {
  return g_mainPage;
}

HWND MainSheetTest::Control(int id) {
  return GetDlgItem(g_mainPage, id);
}

LRESULT MainSheetTest::PaperSelectionAtOpening() {
  return g_paperAtOpening;
}
