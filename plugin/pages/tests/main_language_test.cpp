// The Main page's language: the list from the language list file with the follow-the-system entry last,
// the choice written to the registry on apply ("FALSE" and the file of an explicit language, "TRUE" for
// the system's), the tabs of this sheet and of the printer's other open sheets retitled, and the page's
// repaint that reloads its texts and relabels the host's density option.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Wvx3364UI_ids.h"
#include "automation/automation.h"
#include "commctrl.h"
#include "core/plugin_state.h"
#include "pages/main_page.h"
#include "pages/tests/main_sheet_fixture.h"
#include "processthreadsapi.h"
#include "prsht.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

// Language files named in the list's INI entries; PT_Wvx3364.res, used below, is named by none of
// them.
constexpr const WCHAR* kEnglish = u"ENG_Wvx3364.res";
constexpr const WCHAR* kGerman = u"DEU_Wvx3364.res";
constexpr const WCHAR* kGermanCapitals = u"DE2_Wvx3364.res";

// Two display names that differ only in case, so only an exact comparison tells them apart.
constexpr const WCHAR* kLanguageList =
    u"[LANGUAGE]\r\nCOUNT=3\r\n"
    u"Language0=English\r\nINI0=ENG_Wvx3364.res\r\nSYSLANG0=System Language\r\n"
    u"Language1=Deutsch\r\nINI1=DEU_Wvx3364.res\r\nSYSLANG1=Systemsprache\r\n"
    u"Language2=DEUTSCH\r\nINI2=DE2_Wvx3364.res\r\nSYSLANG2=SYSTEMSPRACHE\r\n";

// German texts for the sheet's sections. The Layout labels, the density name and index, each page
// title and one message box text are what the tests below look for.
constexpr const WCHAR* kGermanFile =
    u"[FILEVER]\r\nINIVERSION=1\r\n"
    u"[LAYOUT]\r\nRC_LAYOUTFORM=Haupt\r\nRC_CHECK_ZOOM=Zoomdruck\r\nRC_LANGUAGE=Sprache:\r\n"
    u"CTEXT_CHECK_LOG=Treiberdaten aufzeichnen.\r\n"
    u"[GPD]\r\nRC_DENSITY=Druckdichte\r\nRC_DENSITY_INDEX=Dichte\r\n"
    u"[WATERMARK]\r\nRC_WATERMARKFORM=Wasserzeichen\r\n"
    u"[OPERATION]\r\nRC_OPERATIONFORM=Ablauf\r\n"
    u"[1DCODE]\r\nRC_1DCODEFORM=Strichcode\r\n[2DCODE]\r\nRC_2DCODEFORM=2D-Code\r\n"
    u"[VERSION]\r\nRC_VERSIONFORM=Versionsinfo\r\nRC_STATIC_VER1=Thermodrucker-Treiber\r\n"
    u"[UTILITY]\r\nRC_UTILITYFORM=Dienstprogramm\r\n"
    u"[DOWNLOAD]\r\nRC_DOWNLOADFORM=Laden\r\n"
    u"[FONT]\r\nRC_FONTFORM=Schriften\r\n"
    u"[MessageBox]\r\nMB_LAYOUT_INFORMATION1=Alles wird als Grafik gedruckt!\r\n";

class MainLanguageTest : public MainSheetTest {
 protected:
  void SetUp() override {
    // The language list and the German file must be in the user folder before Start.
    WriteIni(UserFile(u"LANGUAGE_ThermalWvx3364.dat"), kLanguageList);
    WriteIni(UserFile(kGerman), kGermanFile);
    Start();
    // Clears the boxes kept so far, so the repaint test counts only the boxes its own steps show.
    vwin::user::clear_message_boxes();
  }

  // Sets both registry values the page reads: the file in use and whether the system's language is
  // followed.
  static void UseLanguage(const WCHAR* file, const WCHAR* firstRun) {
    SetLanguageValue(kLanguageValue, file);
    SetLanguageValue(kIsFirstRunValue, firstRun);
  }
  static void Cancel() { PropSheet_PressButton(DocumentSheet(), PSBTN_CANCEL); }
  // Clicks the sheet's Apply control directly rather than sending PropSheet_PressButton.
  static void Apply() { sim::click(GetDlgItem(DocumentSheet(), IDC_APPLYNOW)); }
};

// Which entry the list shows for the language in use.
struct ListCase {
  const char* name;
  const WCHAR* language;
  const WCHAR* firstRun;
  LRESULT selected;
};

TEST_F(MainLanguageTest, TheListShowsTheLanguagesThenTheSystemsAndSelectsTheOneInUse) {
  // Three languages plus the system entry make four items. Following the system selects the last,
  // index 3, even though English's file is the one in use. A file the list does not name leaves
  // nothing selected.
  const ListCase cases[] = {
      {"following the system", kEnglish, u"TRUE", 3},
      {"German chosen", kGerman, u"FALSE", 1},
      {"the capitals' file chosen", kGermanCapitals, u"FALSE", 2},
      {"a file the list does not name", u"PT_Wvx3364.res", u"FALSE", CB_ERR},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The registry is set before each sheet runs.
    UseLanguage(c.language, c.firstRun);
    std::vector<std::u16string> items;
    LRESULT selected = CB_ERR;
    RunDocumentSheet({[&] {
                        items = Entries(IDC_MAIN_LANGUAGE);
                        selected = Selection(IDC_MAIN_LANGUAGE);
                      },
                      Cancel});
    // The items are the same in every case, in the list file's order, with the system entry last.
    EXPECT_EQ(items, (std::vector<std::u16string>{u"English", u"Deutsch", u"DEUTSCH", u"System Language"}));
    EXPECT_EQ(selected, c.selected);
  }
}

// The entry chosen and applied, and what the registry holds afterwards.
struct ApplyCase {
  const char* name;
  int entry;
  const WCHAR* language;
  const WCHAR* firstRun;
};

TEST_F(MainLanguageTest, ApplyWritesTheChosenLanguageExactlyAsNamed) {
  // Entry 2 must write DE2_Wvx3364.res, not DEU_Wvx3364.res, although its name differs from entry
  // 1's only in case. The system entry writes English's file with TRUE.
  const ApplyCase cases[] = {
      {"German", 1, kGerman, u"FALSE"},
      {"the name in capitals", 2, kGermanCapitals, u"FALSE"},
      {"English", 0, kEnglish, u"FALSE"},
      {"the system's language", 3, kEnglish, u"TRUE"},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from a file no entry names, so every write shows up in the registry.
    UseLanguage(u"PT_Wvx3364.res", u"FALSE");
    RunDocumentSheet({[&] { EXPECT_TRUE(sim::select_item(Control(IDC_MAIN_LANGUAGE), c.entry)); }, Apply, Cancel});
    EXPECT_EQ(LanguageValue(kLanguageValue), c.language);
    EXPECT_EQ(LanguageValue(kIsFirstRunValue), c.firstRun);
  }
}

TEST_F(MainLanguageTest, CancelWritesNoLanguageAndReportsNoResult) {
  UseLanguage(kEnglish, u"TRUE");
  RunDocumentSheet({[] { EXPECT_TRUE(sim::select_item(Control(IDC_MAIN_LANGUAGE), 1)); }, Cancel});
  EXPECT_EQ(LanguageValue(kLanguageValue), kEnglish);
  EXPECT_EQ(LanguageValue(kIsFirstRunValue), u"TRUE");
  // Cancel after a changed selection leaves both registry values alone and reports no result.
  EXPECT_TRUE(ReportedResults().empty());
}

TEST_F(MainLanguageTest, ApplyRetitlesThisSheetAndTheOtherSheetsOfThePrinterOnly) {
  UseLanguage(kEnglish, u"TRUE");
  HWND samePrinter = nullptr, otherPrinter = nullptr;
  std::vector<std::u16string> own, same, other;
  std::u16string versionLabel, zoomLabel;
  RunDocumentSheet({[&] {
                      // Two device sheets are opened while the document sheet is up: one for this
                      // printer and one for another printer.
                      samePrinter = OpenDeviceSheet(kPrinter);
                      otherPrinter = OpenDeviceSheet(u"Kitchen Printer");
                      const int last = static_cast<int>(TabTitles(samePrinter).size()) - 1;
                      // The last tab of the same printer's sheet is its Version page, made current
                      // so Apply finds an open page there to repaint.
                      PropSheet_SetCurSel(samePrinter, nullptr, last);  // its Version page is open
                    },
                    [] { EXPECT_TRUE(sim::select_item(Control(IDC_MAIN_LANGUAGE), u"Deutsch")); }, Apply,
                    [&] {
                      own = TabTitles(DocumentSheet());
                      same = TabTitles(samePrinter);
                      other = TabTitles(otherPrinter);
                      versionLabel = TextOf(GetDlgItem(PropSheet_GetCurrentPageHwnd(samePrinter), IDC_STATIC_VER1));
                      zoomLabel = ControlText(IDC_MAIN_ZOOM);
                    },
                    Cancel});
  // The first two tabs are the host's and keep their English titles; the plug-in's six tabs take
  // the German ones.
  EXPECT_EQ(own, (std::vector<std::u16string>{u"Layout", u"Paper/Quality", u"Haupt", u"Wasserzeichen", u"Ablauf",
                                              u"Strichcode", u"2D-Code", u"Versionsinfo"}));
  EXPECT_EQ(same, (std::vector<std::u16string>{u"General", u"Dienstprogramm", u"Laden", u"Schriften", u"Versionsinfo"}))
      << "the host's pages keep their titles";
  EXPECT_EQ(other, (std::vector<std::u16string>{u"General", u"Utility", u"Download", u"Font", u"Version"}))
      << "another printer's sheet keeps its titles";
  EXPECT_EQ(versionLabel, u"Thermodrucker-Treiber") << "the open Version page of the other sheet is repainted";
  EXPECT_EQ(zoomLabel, u"Zoomdruck") << "the page repaints itself";
}

// A second document sheet of the printer was retitled as a device sheet (its Operation tab read "Font").
TEST_F(MainLanguageTest, AnotherDocumentSheetOfThePrinterGetsTheDocumentTitles) {
  UseLanguage(kEnglish, u"TRUE");
  HWND secondDocument = nullptr, device = nullptr;
  std::vector<std::u16string> second, properties;
  RunDocumentSheet({[&] {
                      // A second document sheet of this printer must get the document titles,
                      // while the device sheet gets the device titles.
                      secondDocument = OpenDocumentSheet(kPrinter);
                      device = OpenDeviceSheet(kPrinter);
                    },
                    [] { EXPECT_TRUE(sim::select_item(Control(IDC_MAIN_LANGUAGE), u"Deutsch")); }, Apply,
                    [&] {
                      second = TabTitles(secondDocument);
                      properties = TabTitles(device);
                    },
                    Cancel});
  EXPECT_EQ(second, (std::vector<std::u16string>{u"Layout", u"Paper/Quality", u"Haupt", u"Wasserzeichen", u"Ablauf",
                                                 u"Strichcode", u"2D-Code", u"Versionsinfo"}));
  EXPECT_EQ(properties,
            (std::vector<std::u16string>{u"General", u"Dienstprogramm", u"Laden", u"Schriften", u"Versionsinfo"}));
}

// The tooltip windows of the thread.
std::vector<HWND> Tooltips() {
  std::vector<HWND> tips;
  // The capture-less lambda converts to the callback, the vector travels through LPARAM, and
  // returning TRUE keeps the enumeration going over every window of the thread.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        WCHAR name[64] = {};
        // Class names of up to 63 units are read, which is enough to match TOOLTIPS_CLASSW.
        GetClassNameW(window, name, 64);
        if (std::u16string_view(name) == TOOLTIPS_CLASSW)
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tips));
  return tips;
}

// The tip a control shows once the mouse rests on it.
std::u16string TipOf(int id) {
  // Hovering makes the tip show. The first tooltip with a nonempty text for this control wins, and
  // an empty string means none had one.
  const HWND control = MainSheetTest::Control(id);
  sim::hover(control);
  for (HWND tip : Tooltips())
    if (std::u16string text = MainSheetTest::TipText(tip, control); !text.empty()) return text;
  return {};
}

TEST_F(MainLanguageTest, ARepaintReloadsTheTextsAndRelabelsTheDensityOption) {
  UseLanguage(kEnglish, u"TRUE");
  std::u16string languageLabel, tipBefore, tipAfter;
  std::u16string densityName;
  std::vector<std::u16string> densityValues;
  std::size_t updatesBefore = 0, updatesAfter = 0;
  RunDocumentSheet({[&] {
                      // Read with the English file still in use.
                      tipBefore = TipOf(IDC_MAIN_LOG);
                      updatesBefore = driverUi_.updates.size();
                      UseLanguage(kGerman, u"FALSE");  // chosen in another sheet
                      Repaint(MainPage());
                      // Read after the repaint, which must pick up the German file named in the
                      // registry.
                      languageLabel = ControlText(IDC_MAIN_LANGUAGE_LABEL);
                      tipAfter = TipOf(IDC_MAIN_LOG);
                      // The relabelled option's name and values are read through its item's
                      // pointers.
                      densityName = Items().name(1);
                      densityValues = Items().values(1);
                      updatesAfter = driverUi_.updates.size();
                    },
                    [] { EXPECT_TRUE(sim::set_checked(Control(IDC_MAIN_ZOOM), BST_CHECKED)); }, Cancel});
  EXPECT_EQ(languageLabel, u"Sprache:");
  EXPECT_EQ(tipBefore, u"Record the driver .") << "the page's first paint read the texts with the repaint's built-in";
  EXPECT_EQ(tipAfter, u"Treiberdaten aufzeichnen.");
  EXPECT_EQ(densityName, u"Druckdichte");
  // Each value is RC_DENSITY_INDEX's text with its index appended, 0 to 2.
  EXPECT_EQ(densityValues, (std::vector<std::u16string>{u"Dichte0", u"Dichte1", u"Dichte2"}));
  // Exactly one more DrvUpdateUISetting call follows the repaint.
  EXPECT_EQ(updatesAfter, updatesBefore + 1) << "the host is told of the relabelled option";
  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Alles wird als Grafik gedruckt!") << "the message texts are read again";
}

}  // namespace
