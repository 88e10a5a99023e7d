// The Main page's settings as a person changes them: the scale clamped when the edit loses the focus,
// the print-as-graphics lock with its message shown once, the driver log check boxes, a paper chosen,
// and the page's apply (the result reported to the host, the Apply button made unavailable again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/plugin_state.h"
#include "pages/main_page.h"
#include "pages/tests/main_sheet_fixture.h"
#include "pages/watermark_page.h"
#include "prsht.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

class MainPageSettingsTest : public MainSheetTest {
 protected:
  // Message boxes are cleared so the count of boxes covers only this test's sheet.
  void SetUp() override {
    Start();
    vwin::user::clear_message_boxes();
  }

  static void Cancel() { PropSheet_PressButton(DocumentSheet(), PSBTN_CANCEL); }
  static void Check(int id, bool checked) {
    // A false result from set_checked fails the step and prints the control id.
    EXPECT_TRUE(sim::set_checked(Control(id), checked ? BST_CHECKED : BST_UNCHECKED)) << id;
  }
};

// Typed into the scale and left with Tab: stored in the record, shown in the edit.
struct ScaleCase {
  const WCHAR* typed;
  BYTE stored;
  const WCHAR* shown;
};

// 0 and the empty text become 10, 250 becomes 100, while 5 and 100 stay as typed.
const ScaleCase kScaleCases[] = {
    {u"0", 10, u"10"}, {u"250", 100, u"100"}, {u"5", 5, u"5"}, {u"", 10, u"10"}, {u"100", 100, u"100"},
};

TEST_F(MainPageSettingsTest, TheScaleIsClampedWhenItsEditLosesTheFocus) {
  for (const ScaleCase& c : kScaleCases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::u16string_view(c.typed).size()));
    // Zoom and print as graphics are both on, which enables the scale edit, and the scale starts
    // from 100 in every case.
    record_.zoomEnabled = 1;
    record_.printAsGraphics = 1;
    record_.zoomScale = 100;
    std::u16string shown;
    bool applyBefore = true, applyAfter = false;
    RunDocumentSheet({[&] {
                        applyBefore = ApplyEnabled();
                        sim::click(Control(IDC_MAIN_SCALE));
                        // Three backspaces erase the three digits of the starting 100.
                        for (int i = 0; i < 3; ++i) sim::press(VK_BACK);
                        sim::type(c.typed);
                        // Tab takes the focus from the edit, which is when the clamp happens.
                        sim::press(VK_TAB);
                        shown = ControlText(IDC_MAIN_SCALE);
                        applyAfter = ApplyEnabled();
                      },
                      Cancel});
    EXPECT_EQ(record_.zoomScale, c.stored);
    EXPECT_EQ(shown, c.shown);
    // Opening the page alone leaves Apply unavailable.
    EXPECT_FALSE(applyBefore);
    EXPECT_TRUE(applyAfter) << "leaving the scale marks the page changed";
  }
}

struct RadioState {
  // enabled is true only when both radio buttons are enabled.
  bool yes, no, enabled;
};

RadioState AsGraphics() {
  using T = MainSheetTest;
  return {T::Checked(IDC_MAIN_AS_GRAPHICS_YES), T::Checked(IDC_MAIN_AS_GRAPHICS_NO),
          T::Enabled(IDC_MAIN_AS_GRAPHICS_YES) && T::Enabled(IDC_MAIN_AS_GRAPHICS_NO)};
}

TEST_F(MainPageSettingsTest, ZoomLocksPrintAsGraphicsOnYesAndSaysSoOnce) {
  std::vector<RadioState> states;
  std::vector<BYTE> zoom, asGraphics;
  std::vector<bool> scaleEnabled;
  // Records the radios, the two record fields and the scale controls after each step.
  auto note = [&] {
    states.push_back(AsGraphics());
    zoom.push_back(record_.zoomEnabled);
    asGraphics.push_back(record_.printAsGraphics);
    scaleEnabled.push_back(Enabled(IDC_MAIN_SCALE) && Enabled(IDC_MAIN_SCALE_SPIN) && Enabled(IDC_MAIN_SCALE_LABEL));
  };
  // Each step runs its action and note through the comma operator; the steps are zoom on, off, on,
  // off, then a click on No.
  RunDocumentSheet({[&] { Check(IDC_MAIN_ZOOM, true), note(); }, [&] { Check(IDC_MAIN_ZOOM, false), note(); },
                    [&] { Check(IDC_MAIN_ZOOM, true), note(); }, [&] { Check(IDC_MAIN_ZOOM, false), note(); },
                    [&] { sim::click(Control(IDC_MAIN_AS_GRAPHICS_NO)), note(); }, Cancel});
  ASSERT_EQ(states.size(), 5u);
  const bool yes[] = {true, true, true, true, false};
  // Zoom on disables the radios and zoom off enables them again, while Yes and printAsGraphics
  // stay 1 until No is clicked.
  const bool enabled[] = {false, true, false, true, true};
  const BYTE zoomed[] = {1, 0, 1, 0, 0};
  const BYTE graphics[] = {1, 1, 1, 1, 0};
  for (std::size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(states[i].yes, yes[i]);
    EXPECT_EQ(states[i].no, !yes[i]);
    EXPECT_EQ(states[i].enabled, enabled[i]);
    EXPECT_EQ(zoom[i], zoomed[i]);
    EXPECT_EQ(asGraphics[i], graphics[i]);
    // The scale edit, its spin and its label are enabled exactly in the steps where zoom is on.
    EXPECT_EQ(scaleEnabled[i], zoomed[i] == 1);
  }
  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u) << "only the first switch turns printing as graphics on";
  EXPECT_EQ(boxes[0].caption, u"Information");
  EXPECT_EQ(boxes[0].text, u"All Text will be printed as graphics image!");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(MainPageSettingsTest, TurningZoomOffKeepsTheLockWhileAWatermarkIsChosen) {
  // An image watermark with print as graphics already on.
  record_.watermarkMode = 1;
  record_.printAsGraphics = 1;
  RadioState afterOff{};
  RunDocumentSheet({[] { Check(IDC_MAIN_ZOOM, true); },
                    [&] {
                      Check(IDC_MAIN_ZOOM, false);
                      // Taken after zoom is turned off, when the watermark alone still holds the
                      // lock.
                      afterOff = AsGraphics();
                    },
                    Cancel});
  EXPECT_TRUE(afterOff.yes);
  EXPECT_FALSE(afterOff.enabled);
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty()) << "printing as graphics was on already";
}

struct LogState {
  // The first five fields come from the controls, the last four from the record.
  bool record, prn, bmp, jpeg, controlsEnabled;
  BYTE logEnabled, logPrn, logBmp, logJpeg;
};

// controlsEnabled is true only when all six controls that depend on the log check box are enabled.
LogState Log(const PrivateSettings& record) {
  using T = MainSheetTest;
  bool enabled = true;
  for (int id : {IDC_MAIN_LOG_FOLDER, IDC_MAIN_LOG_BROWSE, IDC_MAIN_LOG_VIEWER, IDC_MAIN_LOG_PRN, IDC_MAIN_LOG_BMP,
                 IDC_MAIN_LOG_JPEG})
    enabled = enabled && T::Enabled(id);
  return {T::Checked(IDC_MAIN_LOG),
          T::Checked(IDC_MAIN_LOG_PRN),
          T::Checked(IDC_MAIN_LOG_BMP),
          T::Checked(IDC_MAIN_LOG_JPEG),
          enabled,
          record.logEnabled,
          record.logPrnFiles,
          record.logBmpFiles,
          record.logJpegFiles};
}

// Compares field by field so a failure names the field that differs.
void ExpectLog(const LogState& actual, const LogState& expected) {
  EXPECT_EQ(actual.record, expected.record);
  EXPECT_EQ(actual.prn, expected.prn);
  EXPECT_EQ(actual.bmp, expected.bmp);
  EXPECT_EQ(actual.jpeg, expected.jpeg);
  EXPECT_EQ(actual.controlsEnabled, expected.controlsEnabled);
  EXPECT_EQ(actual.logEnabled, expected.logEnabled);
  EXPECT_EQ(actual.logPrn, expected.logPrn);
  EXPECT_EQ(actual.logBmp, expected.logBmp);
  EXPECT_EQ(actual.logJpeg, expected.logJpeg);
}

TEST_F(MainPageSettingsTest, RecordingDriverDataChecksPrnFilesAndClearsTheOtherKinds) {
  record_.logBmpFiles = 1;  // kept from before the log was turned off
  record_.logJpegFiles = 1;
  std::vector<LogState> states;
  RunDocumentSheet({[&] { states.push_back(Log(record_)); },
                    [&] { Check(IDC_MAIN_LOG, true), states.push_back(Log(record_)); },
                    [&] { sim::click(Control(IDC_MAIN_LOG_JPEG)), states.push_back(Log(record_)); },
                    [&] { sim::click(Control(IDC_MAIN_LOG_JPEG)), states.push_back(Log(record_)); },
                    [&] { Check(IDC_MAIN_LOG_PRN, false), states.push_back(Log(record_)); },
                    [&] { Check(IDC_MAIN_LOG, false), states.push_back(Log(record_)); }, Cancel});
  // Rows follow the steps: open, log on, Jpeg clicked twice, Prn unchecked, log off; in the second
  // row the Bmp box stays checked although its stored value is cleared.
  const LogState expected[] = {
      {false, false, true, true, false, 0, 0, 1, 1},  // opened: the kinds shown as stored, all disabled
      {true, true, true, true, true, 1, 1, 0, 0},     // on: Prn checked, the stored Bmp and Jpeg cleared
      {true, true, true, false, true, 1, 1, 0, 0},    // each kind stored as its box shows it once clicked
      {true, true, true, true, true, 1, 1, 0, 1},      {true, false, true, true, true, 1, 0, 0, 1},
      {false, false, false, false, false, 0, 0, 0, 0},  // off: every kind unchecked and cleared
  };
  // One state per step; the Cancel step records none.
  ASSERT_EQ(states.size(), std::size(expected));
  for (std::size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectLog(states[i], expected[i]);
  }
}

TEST_F(MainPageSettingsTest, AChosenPaperGoesToTheHostsFormOptionAndToTheRecordByName) {
  // The form option is placed second, at index 1, with two names and selection 0.
  options_ = {DensityOption(), FakeOption{u"Paper Size",
                                          1,
                                          DMPUB_FORMNAME,
                                          {u"Roll Paper 80 x 297 mm", u"Continuous Fanfold Paper 241 x 305 mm Wide"},
                                          0}};
  driverUi_.updates.clear();
  bool applyAvailable = false;
  RunDocumentSheet({[&] {
                      // Cleared again inside the sheet so updates made while opening are not
                      // counted.
                      driverUi_.updates.clear();
                      EXPECT_TRUE(sim::select_item(Control(IDC_MAIN_PAPER), 1));
                      applyAvailable = ApplyEnabled();
                    },
                    Cancel});
  // Index 1 of the host's items is the form option, as placed in options_.
  OPTITEM& form = Items().item(1);
  EXPECT_EQ(form.Sel, 1);
  // The host's item is marked changed as well as given the new selection.
  EXPECT_NE(form.Flags & OPTIF_CHANGED, 0u);
  ASSERT_EQ(driverUi_.updates.size(), 1u);
  EXPECT_EQ(driverUi_.updates[0].item, &form);
  EXPECT_EQ(driverUi_.updates[0].selection, 1);
  // The update to the host is made in document-properties mode, with a non-null object.
  EXPECT_EQ(driverUi_.updates[0].mode, static_cast<DWORD>(OEMCUIP_DOCPROP));
  EXPECT_NE(driverUi_.updates[0].object, nullptr);
  // The chosen name is 43 units long; the record keeps its first 31, which end with the blank
  // after the x.
  EXPECT_EQ(std::u16string(record_.paperSizeName), u"Continuous Fanfold Paper 241 x ") << "cut to 31 units";
  EXPECT_TRUE(applyAvailable);
}

TEST_F(MainPageSettingsTest, ApplyStoresRotationAndPaperReportsTheResultAndMakesApplyUnavailable) {
  record_.rotate180 = 1;
  record_.printAsGraphics = 1;
  // Here the paper option comes first, at index 0, starting on selection 2.
  options_ = {PaperOption(2), DensityOption()};
  bool applyAfterChange = false, applyAfterApply = true;
  RunDocumentSheet({[&] {
                      EXPECT_TRUE(sim::select_item(Control(IDC_MAIN_PAPER), 0));
                      applyAfterChange = ApplyEnabled();
                      record_.rotate180 = 7;  // the page stores what its (hidden) choice shows
                      // Updates are cleared after the change so that only the ones made by Apply
                      // are counted.
                      driverUi_.updates.clear();
                    },
                    [&] {
                      // IDC_APPLYNOW is the sheet's own Apply button.
                      sim::click(GetDlgItem(DocumentSheet(), IDC_APPLYNOW));
                      applyAfterApply = ApplyEnabled();
                    },
                    Cancel});
  EXPECT_TRUE(applyAfterChange);
  EXPECT_FALSE(applyAfterApply);
  // The 7 written behind the page's back is replaced by the 1 its rotation choice shows.
  EXPECT_EQ(record_.rotate180, 1);
  EXPECT_EQ(std::u16string(record_.paperSizeName), u"Roll Paper 80 x 297 mm");
  EXPECT_EQ(Items().item(0).Sel, 0);
  std::size_t formUpdates = 0;
  // Only updates for item 0, the form option, are counted.
  for (const UiSettingUpdate& update : driverUi_.updates) formUpdates += update.item == &Items().item(0) ? 1 : 0;
  EXPECT_EQ(formUpdates, 1u) << "the form option is handed to the host again at apply";
  // Apply reports one result pair to the host: -1 together with CPSUI_OK.
  EXPECT_EQ(ReportedResults(),
            (std::vector<std::pair<LPARAM, LPARAM>>{{static_cast<LPARAM>(-1), static_cast<LPARAM>(CPSUI_OK)}}));
}

TEST_F(MainPageSettingsTest, AWatermarkLocksPrintAsGraphicsAndClearingItLeavesNoSelected) {
  // The watermark page is the tab right after Main.
  constexpr int kWatermarkTab = kMainTab + 1;
  std::vector<RadioState> onMain;
  bool clearedFlagAfter = true;
  RunDocumentSheet(
      {[] { ClickTab(kWatermarkTab); },
       [] {
         // The text watermark is chosen on the watermark page, which is the sheet's current page
         // at that point.
         EXPECT_TRUE(sim::set_checked(
             GetDlgItem(PropSheet_GetCurrentPageHwnd(DocumentSheet()), IDC_WATERMARK_RADIO_TEXT), BST_CHECKED));
       },
       [] { ClickTab(kMainTab); }, [&] { onMain.push_back(AsGraphics()); }, [] { ClickTab(kWatermarkTab); },
       [] {
         EXPECT_TRUE(sim::set_checked(GetDlgItem(PropSheet_GetCurrentPageHwnd(DocumentSheet()), IDC_WATERMARK_RADIO_NO),
                                      BST_CHECKED));
       },
       [] { ClickTab(kMainTab); },
       [&] {
         onMain.push_back(AsGraphics());
         // Read once the Main page is shown again after the watermark was cleared.
         clearedFlagAfter = Plugin().watermarkCleared;
       },
       Cancel});
  ASSERT_EQ(onMain.size(), 2u);
  EXPECT_TRUE(onMain[0].yes);
  EXPECT_FALSE(onMain[0].enabled) << "locked while the text watermark is chosen";
  EXPECT_TRUE(onMain[1].no);
  EXPECT_FALSE(onMain[1].yes);
  EXPECT_TRUE(onMain[1].enabled);
  EXPECT_FALSE(clearedFlagAfter) << "the Main page takes the cleared watermark into account once";
  // Once the watermark is gone the record ends with print as graphics off, matching the No shown
  // on the page.
  EXPECT_EQ(record_.printAsGraphics, 0);
}

}  // namespace
