// The titles are read again from the current language file into the pages' title buffers. The document
// sheet holds the host's two pages first, then the plug-in's pages in the order the sheet adds them; the
// printer's device sheet holds the plug-in's pages last.
#include "pages/retitle.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commctrl.h"
#include "core/plugin_state.h"
#include "pages/code_1d_page.h"
#include "pages/code_2d_page.h"
#include "pages/download_page.h"
#include "pages/font_page.h"
#include "pages/main_page.h"
#include "pages/operation_page.h"
#include "pages/utility_page.h"
#include "pages/version_page.h"
#include "pages/watermark_page.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// The position of the document sheet's first plug-in page: after the host's Layout and Paper/Quality.
constexpr int kFirstDocumentPluginTab = 2;
constexpr int kTitleCapacity = 20;
constexpr const WCHAR* kDialogClass = u"#32770";
constexpr const WCHAR* kTabClass = u"SysTabControl32";

struct PageTitle {
  TextSection& (*section)();
  const WCHAR* key;
  void (*repaint)();  // the open pages to repaint once the title is set; nullptr for none
};

void RepaintPage(HWND page) {
  if (page) RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void RepaintUtilityPage() {
  RepaintPage(Plugin().openPages.utility);
}

void RepaintDownloadPage() {
  RepaintPage(Plugin().openPages.download);
}

void RepaintFontPage() {
  RepaintPage(Plugin().openPages.font);
}

void RepaintVersionPages() {
  RepaintPage(Plugin().openPages.documentVersion);
  RepaintPage(Plugin().openPages.deviceVersion);
}

// The document sheet's plug-in pages, in the order the sheet adds them.
const PageTitle kDocumentPages[] = {
    {MainTexts, u"RC_LAYOUTFORM", nullptr},         {WatermarkTexts, u"RC_WATERMARKFORM", nullptr},
    {OperationTexts, u"RC_OPERATIONFORM", nullptr}, {Code1DTexts, u"RC_1DCODEFORM", nullptr},
    {Code2DTexts, u"RC_2DCODEFORM", nullptr},       {VersionTexts, u"RC_VERSIONFORM", nullptr},
};

// The device sheet's plug-in pages, in the order the sheet adds them.
const PageTitle kDevicePages[] = {
    {UtilityTexts, u"RC_UTILITYFORM", RepaintUtilityPage},
    {DownloadTexts, u"RC_DOWNLOADFORM", RepaintDownloadPage},
    {FontTexts, u"RC_FONTFORM", RepaintFontPage},
    {VersionTexts, u"RC_VERSIONFORM", RepaintVersionPages},
};

// The title read again into its buffer (a title holds at most 19 units).
LPCWSTR ReloadTitle(const PageTitle& page) {
  TextSection& section = page.section();
  for (std::size_t i = 0; i < section.size(); ++i) {
    if (std::u16string_view(section.key(i).key) != page.key) continue;
    section.Load(i);
    return section[i];
  }
  return u"";
}

void SetTabTitle(HWND tab, int index, LPCWSTR title) {
  WCHAR text[kTitleCapacity] = {};
  const std::u16string_view source(title);
  source.substr(0, kTitleCapacity - 1).copy(text, kTitleCapacity - 1);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  SendMessageW(tab, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Titles the pages from tab `first` on, repainting each page's open windows after its title.
void Retitle(HWND tab, int first, std::span<const PageTitle> pages) {
  const auto count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
  RefreshLanguagePath();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const int index = first + static_cast<int>(i);
    if (index < 0 || index >= count) continue;
    SetTabTitle(tab, index, ReloadTitle(pages[i]));
    if (pages[i].repaint) pages[i].repaint();
  }
}

std::u16string TextOf(HWND window, int (*get)(HWND, LPWSTR, int)) {
  WCHAR text[256] = {};
  const int length = get(window, text, 256);
  return std::u16string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::vector<std::u16string> TabTitles(HWND tab) {
  const auto count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
  std::vector<std::u16string> titles;
  for (int i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    titles.emplace_back(text);
  }
  return titles;
}

// A document sheet of the printer has the tabs this one has: as many, and the host's own first.
bool IsDocumentSheetTabs(const std::vector<std::u16string>& tabs, const std::vector<std::u16string>& own) {
  return tabs.size() == own.size() &&
         std::equal(own.begin(), own.begin() + std::min<std::size_t>(own.size(), kFirstDocumentPluginTab),
                    tabs.begin());
}

struct Search {
  HWND ownFrame;
  std::u16string_view printer;
  std::vector<HWND> sheets;
};

BOOL CALLBACK CollectSheetOfPrinter(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  if (window == search.ownFrame || TextOf(window, GetClassNameW) != kDialogClass) return TRUE;
  if (TextOf(window, GetWindowTextW).find(search.printer) != std::u16string::npos) search.sheets.push_back(window);
  return TRUE;
}

// Another document sheet gets the document titles and its open page repaints; a device sheet gets the
// device titles on its last tabs.
void RetitleOtherSheets(HWND ownFrame, const std::vector<std::u16string>& ownTabs) {
  Search search{ownFrame, Plugin().printerNamePattern.view(), {}};
  if (search.printer.empty()) return;
  EnumWindows(CollectSheetOfPrinter, reinterpret_cast<LPARAM>(&search));
  for (HWND sheet : search.sheets) {
    const HWND tab = FindWindowExW(sheet, nullptr, kTabClass, nullptr);
    if (!tab) continue;
    const std::vector<std::u16string> tabs = TabTitles(tab);
    if (IsDocumentSheetTabs(tabs, ownTabs)) {
      Retitle(tab, kFirstDocumentPluginTab, kDocumentPages);
      RepaintPage(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
      continue;
    }
    Retitle(tab, static_cast<int>(tabs.size()) - static_cast<int>(std::size(kDevicePages)), kDevicePages);
  }
}

}  // namespace

void RetitleSheets(HWND page) {
  const HWND frame = GetParent(page);
  const HWND tab = FindWindowExW(frame, nullptr, kTabClass, nullptr);
  const std::vector<std::u16string> ownTabs = tab ? TabTitles(tab) : std::vector<std::u16string>{};
  if (tab) Retitle(tab, kFirstDocumentPluginTab, kDocumentPages);
  RetitleOtherSheets(frame, ownTabs);
}
