// The document sheet as the host shows it, for the Main page's tests: the plug-in's object is given the
// host's interface, the option items and the private settings record, initialises the sheet (its pages
// added through the sheet callback), and the sheet runs modally behind two pages standing for the host's
// while the test's steps act on it through the user simulator. Device sheets of a printer can be opened
// beside it as modeless frames, as the printer's properties stay open while its preferences are shown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/private_settings.h"
#include "pages/tests/main_fake_host.h"
#include "pages/tests/sheet_fixture.h"
#include "prsht.h"
#include "windef.h"

class MainSheetTest : public PageSheetTest {
 protected:
  static constexpr int kMainTab = 2;  // the host's Layout and Paper/Quality come first
  static constexpr const WCHAR* kPrinter = u"Receipt Printer";

  explicit MainSheetTest(const vwin::testing::MachineSpec& spec = {});
  ~MainSheetTest() override;

  // Runs the document sheet from the page at `start`; the steps run while it waits for the person, the
  // last of them ends it. Returns the sheet's result.
  INT_PTR RunDocumentSheet(std::vector<Step> steps, int start = kMainTab);
  // Opens a device sheet of `printer` (caption "<printer> Properties") as a modeless frame; it stays open
  // until the test ends.
  HWND OpenDeviceSheet(const std::u16string& printer);
  // Opens another document sheet of `printer` (caption "<printer> Printing Preferences", its own record) as
  // a modeless frame on the host's first page; it stays open until the test ends.
  HWND OpenDocumentSheet(const std::u16string& printer);

  // What the host gives the next document sheet.
  std::vector<FakeOption> options_{PaperOption(), DensityOption()};
  PrivateSettings record_{};
  bool publishHostUi_ = true;
  RecordingDriverUi driverUi_;
  // The option items of the last document sheet.
  FakeOptionItems& Items() { return *items_; }
  // The CPSFUNC_SET_RESULT calls of the last document sheet (page handle, result).
  const std::vector<std::pair<LPARAM, LPARAM>>& ReportedResults() const;

 public:  // for the steps, which run inside the sheet
  static HWND DocumentSheet() { return Sheet(); }
  // The Main page, whichever page is current, and its controls.
  static HWND MainPage();
  static HWND Control(int id);
  static std::u16string ControlText(int id) { return TextOf(Control(id)); }
  // The paper list's selection right after the page opened, before the sheet showed it.
  static LRESULT PaperSelectionAtOpening();

 private:
  struct HostSheet;
  static LONG_PTR CALLBACK SheetCallback(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2);

  std::unique_ptr<FakeOptionItems> items_;
  std::unique_ptr<HostSheet> document_;
  std::vector<std::unique_ptr<HostSheet>> devices_;
  std::vector<std::unique_ptr<PrivateSettings>> otherRecords_;
};
