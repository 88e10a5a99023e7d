// The sheet protocol with a plug-in object of this process: the calls the host makes, in order, for the
// document and the device sheet; the pages in tab order; OK, Apply and Cancel; and the host's services
// (DrvUpdateUISetting, DrvGetDriverSetting) as the plug-in sees them.
#include <gtest/gtest.h>

#include <cstring>

#include "base/base.h"
#include "fake_plugin.h"
#include "host/driver/printer_driver.h"
#include "host/record/record_store.h"
#include "host/record/settings_record.h"
#include "host/sheets/printer_sheets.h"
#include "host_ids.h"
#include "host_test_support.h"
#include "winspool.h"

namespace vwin::host::testing {
namespace {

// Tests that open a printer sheet through show(), run a list of steps against it (reading tabs and
// items, selecting, clicking), and then check what the fake plug-in logged, what the sheet showed
// and what the host stored. The loader given to show_printer_sheet never loads a library: it
// records the path the host resolved and hands over the fixture's fake_, so the fake's logged
// calls and saved parameter pointers can be read after the sheet closes. Some tests show two
// sheets in a row, so the first sheet's stored record shapes the second one. Before that, they
// clear the fake's log and reset its reference count.
class SheetProtocolTest : public HostTest {
 protected:
  // Every test opens sheets for kTestPrinter, so the printer must be installed before show() runs.
  void SetUp() override { install_test_printer(); }

  SheetOutcome show(SheetKind kind, std::vector<std::function<void()>> steps) {
    SheetOutcome outcome;
    run_with_steps(
        [&] {
          // The loader only records the path; the module it returns wraps fake_, so the whole
          // protocol runs against the fixture's object.
          outcome = show_printer_sheet({kTestPrinter, kind, nullptr}, [&](const std::u16string& path) {
            plugin_path_ = path;
            return PluginModule::adopt(&fake_);
          });
        },
        std::move(steps));
    return outcome;
  }

  // The counter of the fake's part and the orientation of a stored record.
  static std::pair<DWORD, short> stored_values(const std::vector<BYTE>& record) {
    // A size other than the DEVMODEW plus the fake's part at kPluginOffset fails the test here.
    // The next line then returns zeros instead of copying past the end of the record.
    EXPECT_EQ(record.size(), SettingsRecord::kPluginOffset + sizeof(FakePart));
    if (record.size() < SettingsRecord::kPluginOffset + sizeof(FakePart)) return {};
    FakePart part{};
    // Copying into zeroed locals rather than casting pointers into the byte vector keeps the reads
    // independent of the vector's alignment.
    std::memcpy(&part, record.data() + SettingsRecord::kPluginOffset, sizeof part);
    DEVMODEW devmode{};
    std::memcpy(&devmode, record.data(), sizeof devmode);
    return {part.counter, devmode.dmOrientation};
  }

  // Logs each call as a string, keeps the parameters of the last sheet call, and holds the counter
  // and options that tests change.
  FakePlugin fake_;
  // The path the host resolved for the plug-in, compared case-insensitively below.
  std::u16string plugin_path_;
};

TEST_F(SheetProtocolTest, DocumentSheetCallsInProtocolOrder) {
  std::vector<std::u16string> tabs;
  std::u16string caption;
  const SheetOutcome outcome = show(SheetKind::preferences, {[&] {
                                                               tabs = tab_titles();
                                                               caption = text_of(active_sheet());
                                                             },
                                                             [] { click_button(IDOK); }});
  ASSERT_EQ(outcome.error, "");
  // The full log of one document sheet: the two GetInfo queries and PublishDriverInterface come
  // first, then two DevMode calls. After those, CommonUIProp reports the three items the host's
  // pages show, and the sheet calls end with Release.
  const std::vector<std::string> expected = {
      "GetInfo 1",
      "GetInfo 3",
      "PublishDriverInterface",
      "DevMode 1",
      "DevMode 2",
      "CommonUIProp 1 items 3",
      "DocumentPropertySheets 0",
      "DocumentPropertySheets 1",
      "DocumentPropertySheets 3 result 1",
      "DocumentPropertySheets 2",
      "Release 0",
  };
  EXPECT_EQ(fake_.calls, expected);
  // The host's two pages come before the page the plug-in adds.
  EXPECT_EQ(tabs, (std::vector<std::u16string>{u"Layout", u"Paper/Quality", u"Fake Page"}));
  EXPECT_EQ(caption, u"Test Printer Printing Preferences");
  EXPECT_TRUE(iequals(plugin_path_, u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\TestUI.dll"))
      << to_utf8(plugin_path_);
  // OK gives a result of 1 and stores the record.
  EXPECT_EQ(outcome.result, 1);
  EXPECT_TRUE(outcome.stored);
  EXPECT_EQ(outcome.plugin_identity.signature, kFakeSignature);
}

TEST_F(SheetProtocolTest, TheSheetParametersNameThePrinterAndTheRecord) {
  show(SheetKind::preferences, {[&] {
                                  // These checks run inside a step, so the pointers the fake kept
                                  // are read while the sheet is still open.
                                  const POEMUIPSPARAM sheet = fake_.sheet_param;
                                  const POEMCUIPPARAM common = fake_.common_param;
                                  ASSERT_NE(sheet, nullptr);
                                  ASSERT_NE(common, nullptr);
                                  EXPECT_EQ(sheet->cbSize, sizeof(OEMUIPSPARAM));
                                  EXPECT_EQ(std::u16string(sheet->pPrinterName), kTestPrinter);
                                  // Both parameter blocks must point at the same UI object, the
                                  // same plug-in part and the same printer handle.
                                  EXPECT_EQ(sheet->poemuiobj, common->poemuiobj);
                                  EXPECT_EQ(sheet->pOEMDM, common->pOEMDM);
                                  EXPECT_EQ(sheet->hPrinter, common->hPrinter);
                                  EXPECT_EQ(sheet->poemuiobj->cbSize, sizeof(OEMUIOBJ));
                                  const auto* part = static_cast<const FakePart*>(sheet->pOEMDM);
                                  EXPECT_EQ(part->header.dwSignature, kFakeSignature);
                                  // No record is stored yet, so the part still holds the fake's
                                  // default counter.
                                  EXPECT_EQ(part->counter, kFakeDefaultCounter);
                                  EXPECT_EQ(std::u16string(sheet->pPublicDM->dmDeviceName), kTestPrinter);
                                },
                                [] { click_button(IDCANCEL); }});
}

TEST_F(SheetProtocolTest, DeviceSheetCallsInProtocolOrderAndShowsTheGeneralPage) {
  std::vector<std::u16string> tabs, general;
  std::u16string caption;
  const SheetOutcome outcome =
      show(SheetKind::device,
           {[&] {
              tabs = tab_titles();
              caption = text_of(active_sheet());
              for (int id : {IDC_GENERAL_PRINTER, IDC_GENERAL_DRIVER, IDC_GENERAL_PORT, IDC_GENERAL_PLUGIN})
                general.push_back(item_text(id));
            },
            [] { click_button(IDCANCEL); }});
  ASSERT_EQ(outcome.error, "");
  // A device sheet has no document items, so CommonUIProp logs 0 items. The sheet calls are
  // DevicePropertySheets rather than DocumentPropertySheets.
  const std::vector<std::string> expected = {
      "GetInfo 1",
      "GetInfo 3",
      "PublishDriverInterface",
      "DevMode 1",
      "DevMode 2",
      "CommonUIProp 2 items 0",
      "DevicePropertySheets 0",
      "DevicePropertySheets 1",
      "DevicePropertySheets 3 result 0",
      "DevicePropertySheets 2",
      "Release 0",
  };
  EXPECT_EQ(fake_.calls, expected);
  EXPECT_EQ(tabs, (std::vector<std::u16string>{u"General", u"Fake Page"}));
  EXPECT_EQ(caption, u"Test Printer Properties");
  // The General page lists the printer, the driver, the port and the plug-in's file and version.
  EXPECT_EQ(general,
            (std::vector<std::u16string>{u"Test Printer", u"Test Driver", u"LPT1:", u"TestUI.dll, version 2"}));
  // Cancel without Apply gives 0 and stores nothing.
  EXPECT_EQ(outcome.result, 0);
  EXPECT_FALSE(outcome.stored);
}

TEST_F(SheetProtocolTest, CancelDiscardsTheChanges) {
  const SheetOutcome outcome =
      show(SheetKind::preferences, {[] { select_in(IDC_ORIENTATION, u"Landscape"); }, [] { click_button(IDCANCEL); }});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_FALSE(outcome.stored);
  // Nothing is written for the user at all, not even the unchanged defaults.
  EXPECT_TRUE(load_user_preferences(kTestPrinter).empty());
}

TEST_F(SheetProtocolTest, OkStoresThePreferencesOfTheUserAndTheNextSheetMergesThem) {
  const SheetOutcome first = show(SheetKind::preferences, {[] { select_in(IDC_ORIENTATION, u"Landscape"); },
                                                           [] { click_tab(2); }, [] { click_button(IDOK); }});
  EXPECT_TRUE(first.stored);
  EXPECT_EQ(first.page_results, (std::vector<LONG_PTR>{CPSUI_OK}));
  // The fake adds 1 to its counter on OK, and 2 is DMORIENT_LANDSCAPE.
  EXPECT_EQ(stored_values(load_user_preferences(kTestPrinter)), std::make_pair(kFakeDefaultCounter + 1, short{2}));
  // User preferences never touch the printer's defaults.
  EXPECT_TRUE(load_printer_defaults(PrinterHandle::open(kTestPrinter, PRINTER_ACCESS_USE)->get()).empty());

  // The first sheet ended with "Release 0", so the log is cleared and the count set back to 1
  // before the fake is shown again.
  fake_.calls.clear();
  fake_.references = 1;
  std::u16string orientation;
  show(SheetKind::preferences, {[&] { orientation = selected_text(IDC_ORIENTATION); }, [] { click_button(IDCANCEL); }});
  EXPECT_EQ(orientation, u"Landscape");
  const std::vector<std::string> reading = {"DevMode 1", "DevMode 2", "DevMode 4"};
  ASSERT_GE(fake_.calls.size(), 6u);
  // Calls 0 to 2 are the GetInfo and publish calls. The stored record adds "DevMode 4" right after
  // the first two DevMode calls, and no other call comes in between.
  EXPECT_EQ(std::vector<std::string>(fake_.calls.begin() + 3, fake_.calls.begin() + 6), reading)
      << "a stored part of the plug-in's size and version is merged without conversion";
}

TEST_F(SheetProtocolTest, ApplyStoresAndCancelAfterwardsKeepsWhatWasApplied) {
  const SheetOutcome outcome = show(
      SheetKind::preferences, {[] { select_in(IDC_ORIENTATION, u"Landscape"); }, [] { click_button(IDC_APPLYNOW); },
                               [] { select_in(IDC_ORIENTATION, u"Portrait"); }, [] { click_button(IDCANCEL); }});
  // Apply stored Landscape, so the later Cancel still reports 1, and the Portrait choice made
  // after Apply is lost.
  EXPECT_EQ(outcome.result, 1);
  EXPECT_TRUE(outcome.stored);
  EXPECT_EQ(stored_values(load_user_preferences(kTestPrinter)).second, DMORIENT_LANDSCAPE);
}

TEST_F(SheetProtocolTest, PrinterDefaultsAreStoredWithThePrinterAndStartTheUsersPreferences) {
  const SheetOutcome outcome =
      show(SheetKind::printer_defaults, {[&] { EXPECT_EQ(text_of(active_sheet()), u"Test Printer Printing Defaults"); },
                                         [] { select_in(IDC_ORIENTATION, u"Landscape"); }, [] { click_button(IDOK); }});
  EXPECT_TRUE(outcome.stored) << outcome.store_error;
  auto printer = PrinterHandle::open(kTestPrinter, PRINTER_ACCESS_USE);
  ASSERT_TRUE(printer);
  EXPECT_EQ(stored_values(load_printer_defaults(printer->get())).second, DMORIENT_LANDSCAPE);
  // Defaults go with the printer only; the user's own record stays empty.
  EXPECT_TRUE(load_user_preferences(kTestPrinter).empty());

  fake_.references = 1;
  std::u16string orientation;
  show(SheetKind::preferences, {[&] { orientation = selected_text(IDC_ORIENTATION); }, [] { click_button(IDCANCEL); }});
  // With no user record, a preferences sheet starts from the printer defaults, so it shows
  // Landscape.
  EXPECT_EQ(orientation, u"Landscape");
}

TEST_F(SheetProtocolTest, APaperSizeChosenOnTheHostsPageGoesIntoThePublicPart) {
  std::vector<std::u16string> papers;
  show(SheetKind::preferences, {[] { click_tab(1); },
                                [&] {
                                  papers.push_back(selected_text(IDC_PAPER));
                                  select_in(IDC_PAPER, u"Letter");
                                },
                                [] { click_button(IDOK); }});
  // A4 is the paper the fresh record starts with.
  EXPECT_EQ(papers, (std::vector<std::u16string>{u"A4"}));
  const std::vector<BYTE> record = load_user_preferences(kTestPrinter);
  ASSERT_GE(record.size(), sizeof(DEVMODEW));
  DEVMODEW devmode{};
  std::memcpy(&devmode, record.data(), sizeof devmode);
  EXPECT_EQ(std::u16string(devmode.dmFormName), u"Letter");
  EXPECT_EQ(devmode.dmPaperSize, DMPAPER_LETTER);
  // dmPaperWidth is in tenths of a millimetre, and Letter's 8.5 inches is 215.9 mm, so it is
  // stored as 2159.
  EXPECT_EQ(devmode.dmPaperWidth, 2159);
}

TEST_F(SheetProtocolTest, ADensityItemRelabelledByThePlugInShowsItsNewTexts) {
  // With this flag set, the fake relabels the density item through DrvUpdateUISetting while the
  // sheet starts. update_results holds that one call's result.
  fake_.relabel_density = true;
  std::u16string label, selected, paper_label;
  show(SheetKind::preferences, {[] { click_tab(1); },
                                [&] {
                                  label = item_text(IDC_FEATURE_LABEL1);
                                  selected = selected_text(IDC_FEATURE1);
                                  paper_label = item_text(IDC_PAPER_LABEL);
                                },
                                [] { click_button(IDCANCEL); }});
  EXPECT_EQ(fake_.update_results, (std::vector<HRESULT>{S_OK}));
  EXPECT_EQ(label, u"Dichte:");
  EXPECT_EQ(selected, u"Stufe 2");
  // The paper label keeps its text, so only the updated item changed.
  EXPECT_EQ(paper_label, u"Paper Size:");
}

TEST_F(SheetProtocolTest, AHostPageShowingAnItemRepaintsWhenThePlugInUpdatesIt) {
  std::u16string before, after, selected;
  show(SheetKind::preferences, {[] { click_tab(1); },
                                [&] {
                                  before = item_text(IDC_FEATURE_LABEL1);
                                  // The update comes while the Paper/Quality page is already
                                  // shown, so the page must repaint its label and choices.
                                  fake_.relabel();
                                  after = item_text(IDC_FEATURE_LABEL1);
                                  selected = selected_text(IDC_FEATURE1);
                                },
                                [] { click_button(IDCANCEL); }});
  EXPECT_EQ(before, u"Print Density:");
  EXPECT_EQ(after, u"Dichte:");
  EXPECT_EQ(selected, u"Stufe 2");
}

TEST_F(SheetProtocolTest, TheHostsServicesCheckTheirArguments) {
  std::vector<HRESULT> results;
  std::string setting;
  DWORD needed = 0, small_needed = 0;
  show(SheetKind::preferences,
       {[&] {
          IPrintOemDriverUI* host = fake_.host_ui();
          const POEMCUIPPARAM common = fake_.common_param;
          // The third of the three items the host passes to the plug-in, the density item.
          OPTITEM& density = common->pDrvOptItems[2];
          // A copy with the same contents is rejected below, because it is not one of the host's
          // own items.
          OPTITEM foreign = density;
          OEMUIOBJ other{sizeof(OEMUIOBJ), nullptr};
          results.push_back(host->DrvUpdateUISetting(common->poemuiobj, &density, 0, OEMCUIP_DOCPROP));
          results.push_back(host->DrvUpdateUISetting(&other, &density, 0, OEMCUIP_DOCPROP));
          results.push_back(host->DrvUpdateUISetting(common->poemuiobj, &foreign, 0, OEMCUIP_DOCPROP));
          // 3 is not one of the accepted modes, so this call returns E_INVALIDARG.
          results.push_back(host->DrvUpdateUISetting(common->poemuiobj, &density, 0, 3));
          const LONG kept = density.Sel;
          // 9 is outside the item's choices. Sel is restored afterwards so the calls that follow
          // see a valid item.
          density.Sel = 9;
          results.push_back(host->DrvUpdateUISetting(common->poemuiobj, &density, 0, OEMCUIP_DOCPROP));
          density.Sel = kept;
          char buffer[32]{};
          DWORD returned = 0;
          results.push_back(
              host->DrvGetDriverSetting(common->poemuiobj, "PrintDensity", buffer, sizeof buffer, &needed, &returned));
          // needed is 10: "Density2" followed by two NULs, which is why setting is built from
          // needed bytes.
          setting.assign(buffer, needed);
          results.push_back(
              host->DrvGetDriverSetting(common->poemuiobj, "PrintDensity", buffer, 4, &small_needed, &returned));
          results.push_back(host->DrvGetDriverSetting(common->poemuiobj, "Nothing", buffer, 32, &needed, &returned));
          results.push_back(host->DrvUpgradeRegistrySetting(common->hPrinter, "PrintDensity", "Density1"));
          // The same update through the plain procedure table returns a BOOL, which is turned into
          // an HRESULT here.
          const BOOL by_procs =
              common->poemuiobj->pOemUIProcs->DrvUpdateUISetting(common->poemuiobj, &density, 0, OEMCUIP_DOCPROP);
          results.push_back(by_procs ? S_OK : E_FAIL);
        },
        [] { click_button(IDCANCEL); }});
  const std::vector<HRESULT> expected = {S_OK, E_INVALIDARG,  E_INVALIDARG, E_INVALIDARG, E_INVALIDARG,
                                         S_OK, E_OUTOFMEMORY, E_INVALIDARG, E_NOTIMPL,    S_OK};
  EXPECT_EQ(results, expected);
  EXPECT_EQ(setting, std::string("Density2\0\0", 10));
  EXPECT_EQ(small_needed, 10u);
}

}  // namespace
}  // namespace vwin::host::testing
