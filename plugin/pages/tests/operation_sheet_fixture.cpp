#include "pages/tests/operation_sheet_fixture.h"

#include <gtest/gtest.h>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/plugin_state.h"
#include "pages/operation_page.h"
#include "pages/tests/step_runner.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

HWND g_sheet = nullptr;

constexpr int kEventButtons[] = {IDC_OPERATION_STARTDOC, IDC_OPERATION_STARTPAGE, IDC_OPERATION_ENDPAGE,
                                 IDC_OPERATION_ENDDOC};

}  // namespace

PageSheetTest::PageSheetTest() {
  HostCalls().clear();
  vwin::user::clear_message_boxes();
}

INT_PTR PageSheetTest::RunSheet(WORD dialogId, LPCWSTR title, DLGPROC dialogProc, LPARAM sheetContext,
                                std::vector<Step> steps) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_USETITLE;
  page.hInstance = PluginResources();
  page.pszTemplate = MAKEINTRESOURCEW(dialogId);
  page.pszTitle = title;
  page.pfnDlgProc = dialogProc;
  page.lParam = sheetContext;
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE;
  header.hInstance = PluginResources();
  header.pszCaption = u"Receipt";
  header.nPages = 1;
  header.ppsp = &page;
  steps.insert(steps.begin(), [] { g_sheet = GetActiveWindow(); });
  StepRunner runner(std::move(steps));
  const INT_PTR result = PropertySheetW(&header);
  EXPECT_TRUE(runner.finished());
  g_sheet = nullptr;
  return result;
}

void PageSheetTest::UseLanguage(std::u16string_view file, std::u16string_view text) {
  WriteIni(UserFile(file), text);
  SetLanguageValue(kIsFirstRunValue, u"FALSE");
  SetLanguageValue(kLanguageValue, file);
  RefreshLanguagePath();
}

std::vector<HostCall>& PageSheetTest::HostCalls() {
  static std::vector<HostCall> calls;
  return calls;
}

LONG_PTR CALLBACK PageSheetTest::HostCallback(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  HostCalls().push_back(HostCall{sheet, function, lParam1, lParam2});
  return 1;
}

HWND PageSheetTest::Sheet() {
  return g_sheet;
}

HWND PageSheetTest::Page() {
  return reinterpret_cast<HWND>(SendMessageW(g_sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

HWND PageSheetTest::PageItem(int id) {
  return GetDlgItem(Page(), id);
}

std::u16string PageSheetTest::TextOf(HWND window) {
  WCHAR text[2048] = {};
  GetWindowTextW(window, text, 2048);
  return text;
}

bool PageSheetTest::ApplyEnabled() {
  return IsWindowEnabled(GetDlgItem(g_sheet, IDC_APPLYNOW)) != FALSE;
}

void PageSheetTest::PressButton(int button) {
  PropSheet_PressButton(g_sheet, button);
  sim::settle();
}

void PageSheetTest::Repaint(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

RECT PageSheetTest::PlaceOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT PageSheetTest::TemplatePlace(HWND dialog, const RECT& dialogUnits) {
  RECT size = dialogUnits;  // position and size are converted each on its own, as dialogs do
  MapDialogRect(dialog, &size);
  return RECT{size.left, size.top, size.left + size.right, size.top + size.bottom};
}

void OperationSheetTest::SetUp() {
  Start();
  FillDefaults(record_);
  uiParam_.cbSize = sizeof(uiParam_);
  uiParam_.pOEMDM = &record_;
  context_.uiParam = &uiParam_;
  context_.hComPropSheet = HostSheetHandle();
  context_.pfnComPropSheet = HostCallback;
}

INT_PTR OperationSheetTest::RunOperationSheet(std::vector<Step> steps) {
  LoadOperationTexts();
  LoadDocumentSheetMessages();
  return RunSheet(IDD_OPERATION, OperationPageTitle(), OperationPageProc, reinterpret_cast<LPARAM>(&context_),
                  std::move(steps));
}

OperationSheetTest::RecordBytes OperationSheetTest::Bytes() const {
  RecordBytes bytes{};
  std::memcpy(bytes.data(), &record_, bytes.size());
  return bytes;
}

void OperationSheetTest::OpenEvent(int event) {
  sim::click(PageItem(kEventButtons[event]));
}

HWND OperationSheetTest::Dialog() {
  const HWND active = GetActiveWindow();
  return active != g_sheet ? active : nullptr;
}

HWND OperationSheetTest::Item(int id) {
  return GetDlgItem(Dialog(), id);
}

std::u16string OperationSheetTest::ItemText(int id) {
  return TextOf(Item(id));
}

std::u16string OperationSheetTest::Selected(int list) {
  const LRESULT index = SendMessageW(Item(list), CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return u"(none)";
  WCHAR text[256] = {};
  SendMessageW(Item(list), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<std::u16string> OperationSheetTest::Entries(int list) {
  std::vector<std::u16string> entries;
  const auto count = static_cast<int>(SendMessageW(Item(list), CB_GETCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    WCHAR text[256] = {};
    SendMessageW(Item(list), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    entries.emplace_back(text);
  }
  return entries;
}

bool OperationSheetTest::Checked(int button) {
  return SendMessageW(Item(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool OperationSheetTest::Enabled(int control) {
  return IsWindowEnabled(Item(control)) != FALSE;
}

void OperationSheetTest::Click(int id) {
  sim::click(Item(id));
}

void OperationSheetTest::Choose(int list, std::u16string_view entry) {
  EXPECT_TRUE(sim::select_item(Item(list), entry)) << "no entry to choose";
}

void OperationSheetTest::SetCheck(int button, bool checked) {
  EXPECT_TRUE(sim::set_checked(Item(button), checked ? BST_CHECKED : BST_UNCHECKED));
}

void OperationSheetTest::ReplaceText(int edit, std::u16string_view text) {
  sim::click(Item(edit));
  sim::press(VK_HOME);
  sim::press(VK_END, {VK_SHIFT});
  if (text.empty())
    sim::press(VK_DELETE);
  else
    sim::type(text);
}
