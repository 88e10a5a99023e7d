/*
 * Runs the Version page in a one-page sheet and lets the steps read its labels and move or click
 * the mouse over it. Every helper looks up the page window the plug-in recorded for the sheet
 * kind, so the helpers work only while that sheet is open.
 */
#include "pages/tests/version_sheet_fixture.h"

#include <gtest/gtest.h>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/sheet_protocol.h"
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
  const DLGPROC proc = sheet == SheetKind::document ? VersionPageDocumentProc : VersionPageDeviceProc;
  return PageSheetTest::RunSheet({DescribePage(IDD_VERSION, VersionPageTitle(), proc, 0)},
                                 u"Receipt Printing Preferences", std::move(steps));
}

std::u16string VersionSheetTest::LabelText(int id, SheetKind sheet) {
  WCHAR text[512] = {};
  GetDlgItemTextW(Page(sheet), id, text, 512);
  return text;
}

RECT VersionSheetTest::ControlRect(int id, SheetKind sheet) {
  RECT rect{};
  GetWindowRect(Label(id, sheet), &rect);
  // Passing both corners as two POINTs maps the screen rectangle into page client coordinates in
  // one call.
  MapWindowPoints(nullptr, Page(sheet), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void VersionSheetTest::MoveTo(POINT client, SheetKind sheet) {
  sim::move_to(ToScreen(client, sheet));
}

void VersionSheetTest::ClickAt(POINT client, SheetKind sheet) {
  sim::click_at(ToScreen(client, sheet));
}
