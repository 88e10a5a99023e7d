// The Main page's dialog procedure: opening (the language and paper lists, the record's settings shown,
// tooltips), commands, the sheet's notifications, and the repaint that follows a language change.
#include "pages/main_page.h"

#include "core/plugin_state.h"
#include "pages/density.h"
#include "pages/main_page_parts.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

void OpenPage(HWND window, const PROPSHEETPAGEW& description) {
  PrepareLanguageList();
  auto* sheet = reinterpret_cast<DocSheetContext*>(description.lParam);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(sheet));
  if (sheet && sheet->cuiParam && sheet->cuiParam->pPrinterName)
    Plugin().printerNamePattern.assign(sheet->cuiParam->pPrinterName);
  SetMainControlTexts(window);
  FillLanguageList(GetDlgItem(window, IDC_MAIN_LANGUAGE));
  if (const auto page = MainPageOf(window)) {
    FillPaperList(*page);
    ShowLayoutSettings(*page);
    ShowLogSettings(*page);
    ShowZoomAndAsGraphics(*page);
  }
  AttachMainTooltips(window);
}

void Repaint(HWND window) {
  ReloadMainTexts();
  SetMainControlTexts(window);
  if (const auto page = MainPageOf(window)) RelabelDensity(page->sheet);
}

}  // namespace

std::optional<MainPage> MainPageOf(HWND window) {
  auto* sheet = reinterpret_cast<DocSheetContext*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!sheet || !sheet->uiParam || !sheet->uiParam->pOEMDM) return std::nullopt;
  return MainPage{window, *sheet, *static_cast<PrivateSettings*>(sheet->uiParam->pOEMDM)};
}

void MarkChanged(const MainPage& page) {
  PropSheet_Changed(GetParent(page.window), page.window);
}

void EnableControls(HWND window, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) EnableWindow(GetDlgItem(window, id), enable ? TRUE : FALSE);
}

bool IsChecked(HWND window, int id) {
  return IsDlgButtonChecked(window, id) == BST_CHECKED;
}

void SetChecked(HWND window, int id, bool checked) {
  CheckDlgButton(window, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

std::u16string ComboItemText(HWND combo, LRESULT index) {
  if (index < 0) return {};
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::u16string_view(text.c_str()).size());
  return text;
}

INT_PTR CALLBACK MainPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenPage(window, *reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
      return TRUE;
    case WM_PAINT:
      Repaint(window);
      return FALSE;
    case WM_COMMAND: {
      const auto page = MainPageOf(window);
      if (!page) return FALSE;
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      const bool handled = HandleListCommand(*page, id, code) || HandleLayoutCommand(*page, id, code) ||
                           HandleLogCommand(*page, id, code);
      return handled ? TRUE : FALSE;
    }
    case WM_NOTIFY: {
      const auto page = MainPageOf(window);
      return page ? HandleMainNotification(*page, *reinterpret_cast<const NMHDR*>(lParam)) : FALSE;
    }
    default:
      return FALSE;
  }
}
