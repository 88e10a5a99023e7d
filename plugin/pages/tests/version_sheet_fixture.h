// The Version page hosted in a real property sheet, as the host shows it, of a document or a device sheet:
// the page as the plug-in records it, its labels and the mouse over them.
#pragma once

#include <string>
#include <vector>

#include "core/plugin_state.h"
#include "pages/tests/sheet_fixture.h"
#include "windef.h"
#include "winuser.h"

class VersionSheetTest : public PageSheetTest {
 protected:
  // Loads the "VERSION" texts as a sheet's start does, then runs a sheet with the Version page of `sheet`;
  // the steps run while the sheet waits for the person, the last of them ends it. Returns the sheet's result.
  INT_PTR RunSheet(SheetKind sheet, std::vector<Step> steps);

 public:  // for the steps, which run inside the sheet
  static HWND Page(SheetKind sheet = SheetKind::document) { return Plugin().openPages.version(sheet); }
  static HWND Sheet(SheetKind sheet = SheetKind::document) { return GetParent(Page(sheet)); }
  static HWND Label(int id, SheetKind sheet = SheetKind::document) { return GetDlgItem(Page(sheet), id); }
  static std::u16string LabelText(int id, SheetKind sheet = SheetKind::document);
  // A control's rectangle in the page's client coordinates.
  static RECT ControlRect(int id, SheetKind sheet = SheetKind::document);
  // Moves the mouse to, or clicks at, a point of the page's client area.
  static void MoveTo(POINT client, SheetKind sheet = SheetKind::document);
  static void ClickAt(POINT client, SheetKind sheet = SheetKind::document);
};
