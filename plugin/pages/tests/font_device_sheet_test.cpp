// The device sheet's pages: Utility (dialog 114), Download (113) and Font (119) before the Version page, their
// titles from the texts the sheet's start loads, and the last page-add result kept as the sheet's last page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/plugin_state.h"
#include "core/tests/sheet_fixture.h"
#include "pages/download_page.h"
#include "pages/font_page.h"
#include "pages/utility_page.h"
#include "pages/version_page.h"

namespace {

// A sheet test that can supply its own language file for the device sheet's start to read.
class FontDeviceSheetTest : public SheetTest {
 protected:
  // A UTF-16 language file in the per-user data folder, named by the language key.
  void UseLanguageFile(const std::u16string& name, std::u16string_view text) {
    const std::filesystem::path file = machine_.host(dataFolder_ + name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // The file starts with the UTF-16 little-endian byte order mark, then each code unit is
    // written low byte first.
    out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    for (char16_t unit : text) out.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
    // The language key names the file, so the sheet's start takes its page titles from it.
    SetLanguageKey({{u"LANGUAGE_ThermalWvx3364", name}});
  }
};

TEST_F(FontDeviceSheetTest, UtilityDownloadFontThenVersionWithTheirTitlesLoaded) {
  AddPrinterOn(u"LPT1:");
  UseLanguageFile(u"PT_Wvx3364.res",
                  u"[UTILITY]\r\nRC_UTILITYFORM=Utilitarios\r\n[DOWNLOAD]\r\nRC_DOWNLOADFORM=Envio\r\n"
                  u"[FONT]\r\nRC_FONTFORM=Fontes\r\n[VERSION]\r\n"
                  u"RC_VERSIONFORM=Versao\r\n");
  PROPSHEETUI_INFO info = Info(PROPSHEETUI_REASON_INIT);
  ASSERT_EQ(plugin_->DevicePropertySheets(&info, 0), S_OK);

  const DeviceSheetContext& context = plugin_->deviceSheet();
  // Exactly four page adds: the three pages checked in the loop, then the Version page.
  ASSERT_EQ(Calls().size(), 4u);
  struct Expected {
    int dialog;
    std::u16string title;
    DLGPROC proc;
  } const pages[] = {
      {114, u"Utilitarios", &UtilityPageProc}, {113, u"Envio", &DownloadPageProc}, {119, u"Fontes", &FontPageProc}};
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    SCOPED_TRACE(i);
    const PROPSHEETPAGEW& page = Calls()[i].page;
    EXPECT_EQ(Calls()[i].function, static_cast<UINT>(CPSFUNC_ADD_PROPSHEETPAGEW));
    EXPECT_EQ(page.pszTemplate, MAKEINTRESOURCEW(pages[i].dialog));
    EXPECT_EQ(std::u16string(page.pszTitle), pages[i].title);
    EXPECT_EQ(page.pfnDlgProc, pages[i].proc);
    // Every page gets the address of the same DeviceSheetContext the plug-in keeps, so all pages
    // share one context.
    EXPECT_EQ(page.lParam, reinterpret_cast<LPARAM>(&context));
  }
  // Compared as pointers: the Font page's title is the very buffer FontPageTitle returns, not a
  // copy of it.
  EXPECT_EQ(Calls()[2].page.pszTitle, FontPageTitle());
  EXPECT_EQ(Calls()[3].page.pszTemplate, MAKEINTRESOURCEW(105));
  EXPECT_EQ(std::u16string(Calls()[3].page.pszTitle), u"Versao");
  // The fourth add's result is both stored as the sheet's last page and returned in info.Result.
  EXPECT_EQ(context.lastPage, CallbackResult(3));
  EXPECT_EQ(info.Result, static_cast<ULONG_PTR>(CallbackResult(3)));
}

}  // namespace
