#include "pages/tests/version_sheet_fixture.h"

#include <gtest/gtest.h>

#include "automation/automation.h"
#include "commctrl.h"
#include "pages/tests/step_runner.h"
#include "pages/version_page.h"
#include "prsht.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

POINT ToScreen(POINT client, SheetKind sheet) {
  ClientToScreen(Plugin().openPages.version(sheet), &client);
  return client;
}

}  // namespace

INT_PTR VersionSheetTest::RunSheet(SheetKind sheet, std::vector<Step> steps) {
  LoadVersionTexts();
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_USETITLE;
  page.hInstance = PluginResources();
  page.pszTemplate = MAKEINTRESOURCEW(IDD_VERSION);
  page.pszTitle = VersionPageTitle();
  page.pfnDlgProc = sheet == SheetKind::document ? VersionPageDocumentProc : VersionPageDeviceProc;
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE;
  header.hInstance = PluginResources();
  header.pszCaption = u"Receipt Printing Preferences";
  header.nPages = 1;
  header.ppsp = &page;
  StepRunner runner(std::move(steps));
  const INT_PTR result = PropertySheetW(&header);
  EXPECT_TRUE(runner.finished());
  return result;
}

std::u16string VersionSheetTest::LabelText(int id, SheetKind sheet) {
  WCHAR text[512] = {};
  GetDlgItemTextW(Page(sheet), id, text, 512);
  return text;
}

RECT VersionSheetTest::ControlRect(int id, SheetKind sheet) {
  RECT rect{};
  GetWindowRect(Label(id, sheet), &rect);
  MapWindowPoints(nullptr, Page(sheet), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void VersionSheetTest::MoveTo(POINT client, SheetKind sheet) {
  sim::move_to(ToScreen(client, sheet));
}

void VersionSheetTest::ClickAt(POINT client, SheetKind sheet) {
  sim::click_at(ToScreen(client, sheet));
}

void VersionSheetTest::PressButton(int button, SheetKind sheet) {
  PropSheet_PressButton(Sheet(sheet), button);
  sim::settle();
}

void VersionSheetTest::Repaint(SheetKind sheet) {
  RedrawWindow(Page(sheet), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
