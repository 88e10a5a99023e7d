// End to end with the built plug-in and the assembled package: the driver installed by hand on a fresh
// machine, the plug-in loaded by the host from the driver folder into both sheets, a language changed
// in the registry and the Version page repainted in it, and the plug-in ready to unload once the host
// has let go of everything.
#include <gtest/gtest.h>

#include <filesystem>

#include "Wvx3364UI_ids.h"
#include "base/base.h"
#include "host/install/driver_install.h"
#include "host/sheets/printer_sheets.h"
#include "host_ids.h"
#include "host_test_support.h"
#include "libloaderapi.h"
#include "objbase.h"
#include "profileapi.h"
#include "winreg.h"

namespace vwin::host::testing {
namespace {

// These are language files in the driver folder, read as ini files whose [VERSION] section holds
// the Version page's texts, as version_text reads them.
constexpr const char16_t* kEnglish = u"ENG_Wvx3364.res";
constexpr const char16_t* kChinese = u"CHN_Wvx3364.res";
constexpr const char16_t* kPortuguese = u"PT_Wvx3364.res";

class EndToEndTest : public HostTest {
 protected:
  // The spec is forwarded to HostTest so a subclass can start from a machine of its own; the
  // default spec builds the usual one.
  explicit EndToEndTest(const vwin::testing::MachineSpec& spec = {}) : HostTest(spec) {}

  // Every test installs the built package by hand first, so each sheet shows the printer that the
  // install added.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(HOST_TEST_PACKAGE_DIR) / "Wvx3364UI.dll"))
        << "the assembled package is built with the plug-in";
    const InstallReport report = install_driver_by_hand(HOST_TEST_PACKAGE_DIR);
    ASSERT_TRUE(report.ok) << report.error;
  }

  // What a person's language choice leaves in the registry (as the Main page's Apply writes it).
  static void choose_language(const std::u16string& file) {
    // The key is created if it is missing. Both values are REG_SZ, sized in bytes with the
    // terminator: "FALSE" takes (5 + 1) × 2 = 12 bytes.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\VELTRAN\\LANGUAGE", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string first_run = u"FALSE";
    RegSetValueExW(key, u"LANGUAGE_ThermalWvx3364", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                   static_cast<DWORD>((file.size() + 1) * sizeof(char16_t)));
    RegSetValueExW(key, u"IsFirstRun_ThermalWvx3364", 0, REG_SZ, reinterpret_cast<const BYTE*>(first_run.c_str()),
                   static_cast<DWORD>((first_run.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
  }

  // A text of the Version page as the package's language file gives it.
  static std::u16string version_text(const std::u16string& language_file, const char16_t* key) {
    // The buffer holds at most 512 wide characters, and a missing key yields an empty string.
    WCHAR text[512]{};
    const std::u16string path = driver_path(language_file);
    GetPrivateProfileStringW(u"VERSION", key, u"", text, 512, path.c_str());
    return text;
  }

  static std::u16string driver_path(const std::u16string& file) {
    return u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\" + file;
  }

  // Shows a sheet of the installed printer; `steps` run inside it.
  static SheetOutcome show(SheetKind kind, std::vector<std::function<void()>> steps) {
    SheetOutcome outcome;
    // The sheet runs inside the first callable while run_with_steps plays each step in turn;
    // outcome is only read after the sheet returns.
    run_with_steps([&] { outcome = show_printer_sheet({kPrinterName, kind, nullptr}); }, std::move(steps));
    EXPECT_EQ(outcome.error, "");
    return outcome;
  }

  // The Version page is the last page of both sheets.
  static void open_version_page() { click_tab(static_cast<int>(tab_titles().size()) - 1); }
  // Leaving the page and coming back repaints it.
  static void revisit_version_page() {
    // Tab 0 is never the Version page, so switching there and back makes the Version page activate
    // again.
    click_tab(0);
    open_version_page();
  }
};

TEST_F(EndToEndTest, BothSheetsShowTheHostsPagesThenThePlugInsAndUnloadIt) {
  std::vector<std::u16string> document_tabs, device_tabs, papers;
  std::u16string caption, plugin;
  // The document sheet is read while it is open. The test takes the tab titles and caption, then
  // on Paper/Quality (tab 1) the chosen paper and the second feature label. It closes with OK so
  // the settings are stored.
  const SheetOutcome document = show(SheetKind::preferences, {[&] {
                                                                document_tabs = tab_titles();
                                                                caption = text_of(active_sheet());
                                                              },
                                                              [] { click_tab(1); },
                                                              [&] {
                                                                papers.push_back(selected_text(IDC_PAPER));
                                                                papers.push_back(item_text(IDC_FEATURE_LABEL2));
                                                              },
                                                              [] { click_button(IDOK); }});
  // The device sheet is cancelled after the test reads its tabs and the plug-in line of the
  // General page.
  const SheetOutcome device = show(SheetKind::device, {[&] {
                                                         device_tabs = tab_titles();
                                                         plugin = item_text(IDC_GENERAL_PLUGIN);
                                                       },
                                                       [] { click_button(IDCANCEL); }});
  // Layout and Paper/Quality lead the document sheet, and Version ends both sheets, as
  // open_version_page assumes.
  EXPECT_EQ(document_tabs, (std::vector<std::u16string>{u"Layout", u"Paper/Quality", u"Main", u"Water Mark",
                                                        u"Operation", u"1D Code", u"2D Code", u"Version"}));
  EXPECT_EQ(device_tabs, (std::vector<std::u16string>{u"General", u"Utility", u"Download", u"Font", u"Version"}));
  EXPECT_EQ(caption, u"Thermal Receipt Printer Wvx3364 Printing Preferences");
  EXPECT_EQ(papers, (std::vector<std::u16string>{u"Roll Paper 80 x 297 mm", u"Print Density:"}));
  EXPECT_EQ(plugin, u"Wvx3364UI.dll, version 1");
  EXPECT_TRUE(iequals(document.plugin_path, driver_path(u"Wvx3364UI.dll"))) << to_utf8(document.plugin_path);
  EXPECT_EQ(document.plugin_identity.signature, 0x4F525641u) << "'ORVA'";
  EXPECT_TRUE(document.stored);
  // Both sheets end with the plug-in answering that it can unload once the host has released it.
  EXPECT_EQ(document.unload_answer, S_OK);
  EXPECT_EQ(device.unload_answer, S_OK);
}

TEST_F(EndToEndTest, PortugueseChosenInTheRegistryShowsWhenTheVersionPageRepaints) {
  choose_language(kPortuguese);  // a person chose Portuguese before: the plug-in keeps that file at hand
  std::u16string first;
  show(SheetKind::preferences,
       {open_version_page, [&] { first = item_text(IDC_STATIC_VER1); }, [] { click_button(IDCANCEL); }});
  // The device sheet opens in English, and then the registry switches to Portuguese while the
  // sheet is open. Only the repaint on revisiting the page picks up the change.
  choose_language(kEnglish);
  std::u16string before, after, title;
  show(SheetKind::device, {open_version_page, [&] { before = item_text(IDC_STATIC_VER1); },
                           [] { choose_language(kPortuguese); }, revisit_version_page,
                           [&] {
                             after = item_text(IDC_STATIC_VER1);
                             title = tab_titles().back();
                           },
                           [] { click_button(IDCANCEL); }});
  const std::u16string portuguese = version_text(kPortuguese, u"RC_STATIC_VER1");
  // Pinning the file's text first keeps the later equalities from passing on two empty strings.
  ASSERT_EQ(portuguese, u"Driver da impressora t\u00e9rmica de recibos");
  EXPECT_EQ(first, portuguese);
  EXPECT_EQ(before, version_text(kEnglish, u"RC_STATIC_VER1"));
  EXPECT_NE(before, portuguese);
  EXPECT_EQ(after, portuguese);
  EXPECT_EQ(title, u"Version") << "only the Main page retitles the tabs";
}

TEST_F(EndToEndTest, ThePlugInCanUnloadOnceTheHostHasLetGo) {
  const std::u16string path = driver_path(u"Wvx3364UI.dll");
  HMODULE held = LoadLibraryW(path.c_str());  // keeps the library loaded past the host's FreeLibrary
  ASSERT_NE(held, nullptr);
  // DllCanUnloadNow is called straight from the module the test holds, outside the host.
  const auto can_unload =
      reinterpret_cast<LPFNCANUNLOADNOW>(reinterpret_cast<void*>(GetProcAddress(held, "DllCanUnloadNow")));
  ASSERT_NE(can_unload, nullptr);
  HRESULT while_open = S_OK;
  // Asked while the sheet is open it must answer S_FALSE; asked after show returns it must answer
  // S_OK.
  show(SheetKind::device, {[&] { while_open = can_unload(); }, [] { click_button(IDCANCEL); }});
  EXPECT_EQ(while_open, S_FALSE) << "the host holds the plug-in's object while the sheet is open";
  EXPECT_EQ(can_unload(), S_OK);
  // This balances the test's own LoadLibraryW.
  FreeLibrary(held);
}

class ChineseEndToEndTest : public EndToEndTest {
 protected:
  // The machine is built from its own spec, which sets the system language the Version page shows
  // before any choice is written to the registry.
  ChineseEndToEndTest() : EndToEndTest(vwin::testing::MachineSpec{"7", Arch::x64, 0x0804, Bitness::b64}) {}
};

// With nothing chosen, the Version page and its tab title come from the Chinese file. English is
// chosen before the preferences sheet and Chinese while it is open, and the repaint brings the
// Chinese text back.
TEST_F(ChineseEndToEndTest, TheSystemLanguageShowsFirstAndComesBackOnRepaint) {
  std::u16string first, first_title;
  show(SheetKind::device, {open_version_page,
                           [&] {
                             first = item_text(IDC_STATIC_VER1);
                             first_title = tab_titles().back();
                           },
                           [] { click_button(IDCANCEL); }});
  choose_language(kEnglish);
  std::u16string before, after;
  show(SheetKind::preferences,
       {open_version_page, [&] { before = item_text(IDC_STATIC_VER1); }, [] { choose_language(kChinese); },
        revisit_version_page, [&] { after = item_text(IDC_STATIC_VER1); }, [] { click_button(IDCANCEL); }});
  const std::u16string chinese = version_text(kChinese, u"RC_STATIC_VER1");
  // This pins the Chinese file's text so the equalities below cannot pass on empty lookups.
  ASSERT_EQ(chinese, u"\u70ed\u654f\u7968\u636e\u6253\u5370\u673a\u9a71\u52a8\u7a0b\u5e8f");
  EXPECT_EQ(first, chinese);
  // The tab title is read from the same file's RC_VERSIONFORM key.
  EXPECT_EQ(first_title, version_text(kChinese, u"RC_VERSIONFORM"));
  EXPECT_EQ(before, version_text(kEnglish, u"RC_STATIC_VER1"));
  EXPECT_NE(before, chinese);
  EXPECT_EQ(after, chinese);
}

}  // namespace
}  // namespace vwin::host::testing
