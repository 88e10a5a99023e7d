// The Main page end to end, with the built plug-in loaded by the host from the installed driver: settings
// applied and stored, a language applied (written to the registry, the tabs retitled, the host's density
// option relabelled in it), the printer's open properties retitled while another printer's are not,
// Cancel storing nothing, and the package's log viewer started on the chosen log folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "base/base.h"
#include "commctrl.h"
#include "fileapi.h"
#include "host/install/driver_install.h"
#include "host/sheets/printer_sheets.h"
#include "host_ids.h"
#include "host_test_support.h"
#include "plugin/main_page_ids.h"
#include "profileapi.h"
#include "prsht.h"
#include "sheet_steps.h"
#include "shell/shell.h"
#include "winreg.h"
#include "winspool.h"

namespace vwin::host::testing {
namespace {

namespace fs = std::filesystem;

// The Main page is the third tab. It comes after the host's Layout and Paper/Quality pages, which
// keep their English titles.
constexpr int kMainTab = 2;
// This is the language file the plug-in applies for Português. Once that language is applied, it
// is also the value stored in the registry.
constexpr const char16_t* kPortuguese = u"PT_Wvx3364.res";
constexpr const char16_t* kKitchenPrinter = u"Kitchen Printer";

class MainPageEndToEndTest : public HostTest {
 protected:
  void SetUp() override {
    // The test fails at once when the package lacks the plug-in, because every test here loads it
    // from the installed driver.
    ASSERT_TRUE(fs::exists(fs::path(HOST_TEST_PACKAGE_DIR) / "Wvx3364UI.dll"))
        << "the assembled package is built with the plug-in";
    // The package's driver files are installed by hand before each test; a failed install stops
    // the test with its reported error.
    const InstallReport report = install_driver_by_hand(HOST_TEST_PACKAGE_DIR);
    ASSERT_TRUE(report.ok) << report.error;
  }

  static SheetOutcome show(const std::u16string& printer, SheetKind kind) {
    SheetOutcome outcome = show_printer_sheet({printer, kind, nullptr});
    EXPECT_EQ(outcome.error, "");
    return outcome;
  }
  static SheetOutcome show(SheetKind kind, std::vector<std::function<void()>> steps) {
    SheetOutcome outcome;
    // The outcome is captured by reference, so it is filled in when the modal sheet closes and
    // run_with_steps returns.
    run_with_steps([&] { outcome = show(kPrinterName, kind); }, std::move(steps));
    return outcome;
  }

  // A text of the package's language file, as the driver folder holds it.
  static std::u16string text_of_language(const char16_t* file, const char16_t* section, const char16_t* key) {
    WCHAR text[256]{};
    // This reads the copy in the driver folder's version-3 subfolder, as seen from inside the
    // machine. A missing key gives an empty string.
    const std::u16string path = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\" + std::u16string(file);
    GetPrivateProfileStringW(section, key, u"", text, 256, path.c_str());
    return text;
  }

  static std::optional<std::u16string> language_value(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\VELTRAN\\LANGUAGE", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    WCHAR data[64]{};
    // One WCHAR is held back, so the zeroed buffer keeps a final null even when the stored value
    // has none.
    DWORD size = sizeof(data) - sizeof(WCHAR);
    const LSTATUS status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    // Both failures, no key or no value, give nullopt rather than an empty text.
    if (status != ERROR_SUCCESS) return std::nullopt;
    return std::u16string(data);
  }

  static HWND main_control(int id) { return GetDlgItem(PropSheet_GetCurrentPageHwnd(active_sheet()), id); }
  static bool checked(int id) { return SendMessageW(main_control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // The host's own Layout and Paper/Quality tabs keep their English titles; the plug-in's six
  // titles are read from the Portuguese file.
  static std::vector<std::u16string> portuguese_document_tabs() {
    return {u"Layout",
            u"Paper/Quality",
            text_of_language(kPortuguese, u"LAYOUT", u"RC_LAYOUTFORM"),
            text_of_language(kPortuguese, u"WATERMARK", u"RC_WATERMARKFORM"),
            text_of_language(kPortuguese, u"OPERATION", u"RC_OPERATIONFORM"),
            text_of_language(kPortuguese, u"1DCODE", u"RC_1DCODEFORM"),
            text_of_language(kPortuguese, u"2DCODE", u"RC_2DCODEFORM"),
            text_of_language(kPortuguese, u"VERSION", u"RC_VERSIONFORM")};
  }
};

TEST_F(MainPageEndToEndTest, SettingsAndALanguageAppliedAreStoredAndShownInThatLanguage) {
  std::vector<std::u16string> densities, tabs;
  std::u16string zoom_label, density_label;
  const SheetOutcome applied =
      show(SheetKind::preferences,
           {[] { click_tab(1); },
            [&] {
              // These are taken before any language is applied, so they can be compared with the
              // label read after Apply.
              densities = {item_text(IDC_FEATURE_LABEL2), selected_text(IDC_FEATURE2)};
            },
            [] { click_tab(kMainTab); },
            [] { EXPECT_TRUE(user::sim::set_checked(main_control(IDC_MAIN_ZOOM), BST_CHECKED)); },
            [] {
              user::sim::click(main_control(IDC_MAIN_SCALE));
              // Pressing Backspace three times erases up to three characters before the caret. Tab
              // then moves focus out of the field, as a person would after typing.
              for (int i = 0; i < 3; ++i) user::sim::press(VK_BACK);
              user::sim::type(u"50");
              user::sim::press(VK_TAB);
            },
            [] { select_in(IDC_MAIN_LANGUAGE, u"Portugu\u00eas"); }, [] { click_button(IDC_APPLYNOW); },
            [&] {
              // These are read after Apply while the sheet is still open, so the retitling must
              // reach the open sheet without reopening it.
              tabs = tab_titles();
              zoom_label = item_text(IDC_MAIN_ZOOM);
            },
            [] { click_tab(1); }, [&] { density_label = item_text(IDC_FEATURE_LABEL2); }, [] { click_button(IDOK); }});
  EXPECT_TRUE(applied.stored);
  EXPECT_EQ(densities, (std::vector<std::u16string>{u"Print Density:", u"Density2"}))
      << "relabelled when the sheet started: the default level 3 is the third value";
  // Apply stores the chosen language and marks the first run as done, both per user in the
  // registry.
  EXPECT_EQ(language_value(u"LANGUAGE_ThermalWvx3364"), kPortuguese);
  EXPECT_EQ(language_value(u"IsFirstRun_ThermalWvx3364"), u"FALSE");
  EXPECT_EQ(tabs, portuguese_document_tabs());
  EXPECT_EQ(zoom_label, text_of_language(kPortuguese, u"LAYOUT", u"RC_CHECK_ZOOM"));
  // The density label comes from the language file's GPD section, with a colon added as in the
  // English label.
  EXPECT_EQ(density_label, text_of_language(kPortuguese, u"GPD", u"RC_DENSITY") + u":");

  // A second sheet shows what was stored: the tabs are still in Portuguese, and the zoom and scale
  // come back as set.
  std::vector<std::u16string> reopened_tabs;
  bool zoom = false;
  std::u16string scale;
  show(SheetKind::preferences, {[] { click_tab(kMainTab); },
                                [&] {
                                  reopened_tabs = tab_titles();
                                  zoom = checked(IDC_MAIN_ZOOM);
                                  scale = item_text(IDC_MAIN_SCALE);
                                },
                                [] { click_button(IDCANCEL); }});
  EXPECT_EQ(reopened_tabs, portuguese_document_tabs());
  EXPECT_TRUE(zoom);
  EXPECT_EQ(scale, u"50");
}

TEST_F(MainPageEndToEndTest, CancelStoresNothingAndWritesNoLanguage) {
  const SheetOutcome cancelled =
      show(SheetKind::preferences,
           {[] { click_tab(kMainTab); },
            [] { EXPECT_TRUE(user::sim::set_checked(main_control(IDC_MAIN_ZOOM), BST_CHECKED)); },
            [] { select_in(IDC_MAIN_LANGUAGE, u"Portugu\u00eas"); }, [] { click_button(IDCANCEL); }});
  EXPECT_FALSE(cancelled.stored);
  EXPECT_TRUE(cancelled.page_results.empty());
  EXPECT_EQ(language_value(u"LANGUAGE_ThermalWvx3364"), u"ENG_Wvx3364.res") << "as the plug-in's start wrote it";
  // The first-run flag is still TRUE; in the test above, Apply set it to FALSE.
  EXPECT_EQ(language_value(u"IsFirstRun_ThermalWvx3364"), u"TRUE");
  bool zoom = true;
  // zoom starts as true, so the check proves that the reopened sheet read an unchecked box.
  show(SheetKind::preferences,
       {[] { click_tab(kMainTab); }, [&] { zoom = checked(IDC_MAIN_ZOOM); }, [] { click_button(IDCANCEL); }});
  EXPECT_FALSE(zoom);
}

TEST_F(MainPageEndToEndTest, TheOpenPropertiesOfThePrinterAreRetitledAndAnotherPrintersAreNot) {
  // This adds a second printer on the same driver and port, so two sheets of one driver are open
  // at once.
  std::u16string port = kPortName, processor = u"winprint", driver = kDriverName, kitchen = kKitchenPrinter;
  PRINTER_INFO_2W info{};
  info.pPrinterName = kitchen.data();
  info.pDriverName = driver.data();
  info.pPortName = port.data();
  info.pPrintProcessor = processor.data();
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);

  const auto frame_of = [](const std::u16string& printer) {
    // #32770 is the dialog class a property sheet frame uses. The frame is found by its caption,
    // which is the printer's name followed by Properties.
    return FindWindowW(u"#32770", (printer + u" Properties").c_str());
  };
  std::vector<std::u16string> same_before, same_after, other_after;
  // The steps run inside the innermost open sheet's loop. The kitchen sheet opens inside this one,
  // and the preferences open inside the kitchen's. They are cancelled innermost first, because
  // each show returns only when its own sheet closes.
  show(SheetKind::device, {[] { show(kKitchenPrinter, SheetKind::device); },  // the steps below run while it is open
                           [&] {
                             // These titles are read before any language is applied. They come
                             // from the frame found by name, because the active window is the
                             // kitchen sheet.
                             same_before = ::vwin::testing::tab_titles(frame_of(kPrinterName));
                             show(kPrinterName, SheetKind::preferences);
                           },
                           [] { click_tab(kMainTab); }, [] { select_in(IDC_MAIN_LANGUAGE, u"Portugu\u00eas"); },
                           [] { click_button(IDC_APPLYNOW); },
                           [&] {
                             same_after = ::vwin::testing::tab_titles(frame_of(kPrinterName));
                             other_after = ::vwin::testing::tab_titles(frame_of(kKitchenPrinter));
                           },
                           [] { click_button(IDCANCEL); },  // the preferences
                           [&] { PropSheet_PressButton(frame_of(kKitchenPrinter), PSBTN_CANCEL); },
                           [&] { PropSheet_PressButton(frame_of(kPrinterName), PSBTN_CANCEL); }});
  // A device sheet's tabs are the host's General page, then the plug-in's four pages, titled from
  // the given language file.
  const auto titles = [](const char16_t* language) {
    return std::vector<std::u16string>{u"General", text_of_language(language, u"UTILITY", u"RC_UTILITYFORM"),
                                       text_of_language(language, u"DOWNLOAD", u"RC_DOWNLOADFORM"),
                                       text_of_language(language, u"FONT", u"RC_FONTFORM"),
                                       text_of_language(language, u"VERSION", u"RC_VERSIONFORM")};
  };
  EXPECT_EQ(same_before, titles(u"ENG_Wvx3364.res"));
  EXPECT_EQ(same_after, titles(kPortuguese)) << "the host's General page keeps its title";
  EXPECT_EQ(other_after, same_before) << "the kitchen printer's caption does not hold the printer's name";
}

TEST_F(MainPageEndToEndTest, TheLogViewerGetsTheDriverNameAndTheChosenFolder) {
  // The install by hand put the package's viewer there.
  const fs::path viewer = machine_.host(u"C:\\ORVADriverlog\\ORVADriverlogViewer.exe");
  // The test stops early if the install did not place the viewer, because a later step starts it.
  ASSERT_TRUE(fs::is_regular_file(viewer));
  WCHAR current[MAX_PATH]{};
  GetCurrentDirectoryW(MAX_PATH, current);
  // This makes sure the host folder behind the process's current directory exists.
  fs::create_directories(machine_.host(current));
  // CreateDirectoryW fails if the folder already exists, so the folder the dialog answers with is
  // a new one.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Driver Logs", nullptr));
  show(SheetKind::preferences, {[] { click_tab(kMainTab); },
                                [] { EXPECT_TRUE(user::sim::set_checked(main_control(IDC_MAIN_LOG), BST_CHECKED)); },
                                [] {
                                  // The answer is set before Browse is clicked, so the folder
                                  // dialog that Browse opens returns that folder.
                                  user::sim::answer_folder_dialog(u"C:\\Driver Logs");
                                  user::sim::click(main_control(IDC_MAIN_LOG_BROWSE));
                                },
                                [] {
                                  user::sim::click(main_control(IDC_MAIN_LOG_VIEWER));
                                  // This waits for the started viewer, so its record of the
                                  // arguments exists before the file is read.
                                  shell::wait_for_started_programs();
                                },
                                [] { click_button(IDCANCEL); }});
  // The package's viewer writes each argument it received on its own line to lastrun.txt, next to
  // itself.
  std::ifstream recorded(viewer.parent_path() / "lastrun.txt");
  std::vector<std::string> arguments;
  for (std::string line; std::getline(recorded, line);) arguments.push_back(line);
  EXPECT_EQ(arguments, (std::vector<std::string>{"ThermalWvx3364", "C:\\Driver Logs"}));
}

}  // namespace
}  // namespace vwin::host::testing
