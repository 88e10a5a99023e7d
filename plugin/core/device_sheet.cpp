/*
 * Sets up the printer properties sheet when it opens: reads the printer's port, settles which
 * language file the pages use, loads each device page's texts and adds the four pages in order
 * through the common property sheet callback. The language file name comes from the registry and
 * falls back to the default when the key cannot be opened or the name is missing or not a plain
 * file name. The full path is the data folder with that name appended. Every page gets the same
 * DeviceSheetContext pointer as its parameter.
 */
#include "core/device_sheet.h"

#include <optional>
#include <string>
#include <vector>

#include "core/language_registry.h"
#include "core/plugin_state.h"
#include "core/sheet_protocol.h"
#include "pages/download_page.h"
#include "pages/font_page.h"
#include "pages/utility_page.h"
#include "pages/version_page.h"
#include "text/text_lookup.h"
#include "winspool.h"

namespace {

// The printer's port name from its level-2 information; nullopt when there is no printer or no port.
std::optional<std::u16string> PrinterPortName(HANDLE printer) {
  if (!printer) return std::nullopt;
  DWORD needed = 0;
  // The first call only asks how large the level-2 block must be; its result is ignored and needed
  // decides whether a second call is worth making.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return std::nullopt;
  // The block holds the structure together with the strings it points into, so pPortName is copied
  // out before the block goes away.
  std::vector<BYTE> block(needed, 0);
  if (!GetPrinterW(printer, 2, block.data(), needed, &needed)) return std::nullopt;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block.data());
  if (!info->pPortName) return std::nullopt;
  return std::u16string(info->pPortName);
}

// The current language file named in the registry, when it is a plain file name that fits.
std::u16string LanguageFileFrom(const LanguageKey& key) {
  // The read is bounded by the capacity of the field the name is stored in.
  const auto name = key.read(kLanguageValue, decltype(PluginState::currentLanguageFile)::kCapacity);
  if (!name || !IsPlainFileName(*name)) return std::u16string(kDefaultLanguageFile);
  return *name;
}

// The current language file from the registry, and the printer's port recorded beside it.
void SettleLanguage(const std::optional<std::u16string>& portName) {
  PluginState& state = Plugin();
  // Missing::fail opens the key only if it exists; when it is not open the default language is
  // used and no port is written.
  const LanguageKey key(LanguageKey::Missing::fail);
  if (!key.is_open()) {
    state.currentLanguageFile.assign(kDefaultLanguageFile);
  } else {
    state.currentLanguageFile.assign(LanguageFileFrom(key));
    if (portName) key.write(portName->c_str(), kLanguageValue);
  }
  // The file name is appended to the data folder without adding a separator.
  std::u16string path(state.dataFolder.view());
  path.append(state.currentLanguageFile.view());
  state.currentLanguagePath.assign(path);
}

}  // namespace

ULONG_PTR InitializeDeviceSheet(DeviceSheetContext& sheet, const PROPSHEETUI_INFO& info) {
  sheet.hComPropSheet = info.hComPropSheet;
  sheet.pfnComPropSheet = info.pfnComPropSheet;
  // A null cuiParam gives no port, and the language is still settled.
  SettleLanguage(PrinterPortName(sheet.cuiParam ? sheet.cuiParam->hPrinter : nullptr));

  // The page texts load after the language path is set and before the page titles below are asked
  // for.
  LoadUtilityTexts();
  LoadDownloadTexts();
  LoadFontTexts();
  LoadVersionTexts();
  LoadDeviceSheetMessages();

  // Utility (114), Download (113), Font (119), Version (105).
  const LPARAM context = reinterpret_cast<LPARAM>(&sheet);
  // Each add overwrites lastPage, so only the Version page's result is returned.
  sheet.lastPage = AddPage(sheet.hComPropSheet, sheet.pfnComPropSheet,
                           DescribePage(IDD_UTILITY, UtilityPageTitle(), UtilityPageProc, context));
  sheet.lastPage = AddPage(sheet.hComPropSheet, sheet.pfnComPropSheet,
                           DescribePage(IDD_DOWNLOAD, DownloadPageTitle(), DownloadPageProc, context));
  sheet.lastPage = AddPage(sheet.hComPropSheet, sheet.pfnComPropSheet,
                           DescribePage(IDD_FONT, FontPageTitle(), FontPageProc, context));
  sheet.lastPage = AddPage(sheet.hComPropSheet, sheet.pfnComPropSheet,
                           DescribePage(IDD_VERSION, VersionPageTitle(), VersionPageDeviceProc, context));
  return static_cast<ULONG_PTR>(sheet.lastPage);
}
