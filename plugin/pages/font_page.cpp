// The Font page: the tree and the notice, both retitled from the language file at each repaint. The page
// records its window for the language change of the Main page and reports the sheet's apply to the host.
#include "pages/font_page.h"

#include <iterator>

#include "commctrl.h"
#include "core/plugin_state.h"
#include "core/sheet_context.h"
#include "core/sheet_protocol.h"
#include "pages/font_page_tree.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

enum FontText : std::size_t { kFontForm, kNotice, kTreeTitle, kFontTextCount };

constexpr TextKey kFontKeys[] = {
    {u"RC_FONTFORM", u"Font", 20},
    {u"RC_STATIC_FONT_NOTICE", u"Select this font size in the application. ", 256},
    {u"RC_RONT_TREETITLE", u"Printer Fonts and Font Sizes", 256},
};
static_assert(std::size(kFontKeys) == kFontTextCount);

HWND TreeOf(HWND page) {
  return GetDlgItem(page, IDC_FONT_TREE);
}

void OpenPage(HWND page, const PROPSHEETPAGEW* sheetPage) {
  SetWindowLongPtrW(page, DWLP_USER, sheetPage ? sheetPage->lParam : 0);
  Plugin().openPages.font = page;
  SetDlgItemTextW(page, IDC_FONT_NOTICE, FontTexts()[kNotice]);
  const HWND tree = TreeOf(page);
  TreeView_SetImageList(tree, MakeFontTreeImages(), TVSIL_NORMAL);
  FillFontTree(tree, FontTexts()[kTreeTitle]);
}

void ClosePage(HWND page) {
  ImageList_Destroy(TreeView_SetImageList(TreeOf(page), nullptr, TVSIL_NORMAL));
  if (Plugin().openPages.font == page) Plugin().openPages.font = nullptr;
}

void ReloadTexts(HWND page) {
  RefreshLanguagePath();
  LoadFontTexts();
  SetDlgItemTextW(page, IDC_FONT_NOTICE, FontTexts()[kNotice]);
  RetitleFontTree(TreeOf(page), FontTexts()[kTreeTitle]);
}

INT_PTR AnswerNotification(HWND page, const NMHDR& header) {
  switch (header.code) {
    case PSN_APPLY:
      if (const auto* sheet = reinterpret_cast<const DeviceSheetContext*>(GetWindowLongPtrW(page, DWLP_USER)))
        ReportPageApplied(*sheet);
      break;
    case PSN_SETACTIVE:
    case PSN_KILLACTIVE:
      break;
    default:
      return FALSE;
  }
  SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
  return TRUE;
}

}  // namespace

TextSection& FontTexts() {
  static TextSection section(u"FONT", kFontKeys);
  return section;
}

void LoadFontTexts() {
  FontTexts().Load();
}

LPCWSTR FontPageTitle() {
  return FontTexts()[kFontForm];
}

INT_PTR CALLBACK FontPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenPage(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
      return TRUE;
    case WM_PAINT:
      ReloadTexts(page);
      return FALSE;
    case WM_NOTIFY:
      return AnswerNotification(page, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      ClosePage(page);
      return FALSE;
    default:
      return FALSE;
  }
}
