// The device sheet's pages: the Download page (dialog 113) and the Font page (dialog 119) before the Version
// page, their titles from the "DOWNLOAD" and "FONT" texts the sheet's start loads, and the last page-add
// result kept as the sheet's last page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/plugin_state.h"
#include "core/tests/sheet_fixture.h"
#include "pages/download_page.h"
#include "pages/font_page.h"
#include "pages/version_page.h"

namespace {

class FontDeviceSheetTest : public SheetTest {
 protected:
  // A UTF-16 language file in the per-user data folder, named by the language key.
  void UseLanguageFile(const std::u16string& name, std::u16string_view text) {
    const std::filesystem::path file = machine_.host(dataFolder_ + name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    for (char16_t unit : text) out.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
    SetLanguageKey({{u"LANGUAGE_ThermalWvx3364", name}});
  }
};

TEST_F(FontDeviceSheetTest, TheDownloadAndFontPagesComeBeforeVersionWithTheirTitlesLoaded) {
  AddPrinterOn(u"LPT1:");
  UseLanguageFile(u"PT_Wvx3364.res",
                  u"[DOWNLOAD]\r\nRC_DOWNLOADFORM=Envio\r\n[FONT]\r\nRC_FONTFORM=Fontes\r\n[VERSION]\r\n"
                  u"RC_VERSIONFORM=Versao\r\n");
  PROPSHEETUI_INFO info = Info(PROPSHEETUI_REASON_INIT);
  ASSERT_EQ(plugin_->DevicePropertySheets(&info, 0), S_OK);

  const DeviceSheetContext& context = plugin_->deviceSheet();
  ASSERT_EQ(Calls().size(), 3u);
  const PROPSHEETPAGEW& download = Calls()[0].page;
  EXPECT_EQ(download.pszTemplate, MAKEINTRESOURCEW(113));
  EXPECT_EQ(std::u16string(download.pszTitle), u"Envio");
  EXPECT_EQ(download.pfnDlgProc, &DownloadPageProc);
  EXPECT_EQ(download.lParam, reinterpret_cast<LPARAM>(&context));
  const PROPSHEETPAGEW& font = Calls()[1].page;
  EXPECT_EQ(Calls()[1].function, static_cast<UINT>(CPSFUNC_ADD_PROPSHEETPAGEW));
  EXPECT_EQ(font.pszTemplate, MAKEINTRESOURCEW(119));
  EXPECT_EQ(font.pszTitle, FontPageTitle());
  EXPECT_EQ(std::u16string(font.pszTitle), u"Fontes");
  EXPECT_EQ(font.pfnDlgProc, &FontPageProc);
  EXPECT_EQ(font.lParam, reinterpret_cast<LPARAM>(&context));
  EXPECT_EQ(Calls()[2].page.pszTemplate, MAKEINTRESOURCEW(105));
  EXPECT_EQ(std::u16string(Calls()[2].page.pszTitle), u"Versao");
  EXPECT_EQ(context.lastPage, CallbackResult(2));
  EXPECT_EQ(info.Result, static_cast<ULONG_PTR>(CallbackResult(2)));
}

}  // namespace
