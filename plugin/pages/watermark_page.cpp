// The Water Mark page's dialog procedure: opening, repainting with the texts reloaded and the preview
// drawn, the controls, and the sheet's notifications.
#include "pages/watermark_page.h"

#include <map>
#include <memory>

#include "commctrl.h"
#include "core/sheet_protocol.h"
#include "pages/watermark_page_internal.h"
#include "prsht.h"
#include "winuser.h"

namespace {

std::map<HWND, std::unique_ptr<WatermarkPage>>& OpenWatermarkPages() {
  static std::map<HWND, std::unique_ptr<WatermarkPage>> pages;
  return pages;
}

WatermarkPage* PageOf(HWND window) {
  const auto it = OpenWatermarkPages().find(window);
  return it == OpenWatermarkPages().end() ? nullptr : it->second.get();
}

// The record of the sheet; a record of defaults when the sheet gave none, so the page still works.
void OpenPage(HWND window, const PROPSHEETPAGEW* sheetPage) {
  auto page = std::make_unique<WatermarkPage>();
  page->window = window;
  page->sheet = sheetPage ? reinterpret_cast<DocSheetContext*>(sheetPage->lParam) : nullptr;
  const OEMUIPSPARAM* param = page->sheet ? page->sheet->uiParam : nullptr;
  page->record = param && param->pOEMDM ? static_cast<PrivateSettings*>(param->pOEMDM) : nullptr;
  if (!page->record) {
    FillDefaults(page->fallback);
    page->record = &page->fallback;
  }
  WatermarkPage& opened = *OpenWatermarkPages().insert_or_assign(window, std::move(page)).first->second;
  InitializeWatermarkPage(opened);
  opened.quiet = false;
}

// The image's pixels are kept while a Water Mark page is open; the next page loads them again.
void ClosePage(HWND window) {
  auto& pages = OpenWatermarkPages();
  pages.erase(window);
  if (!pages.empty()) return;
  WatermarkState().imagePixels.reset();
  WatermarkState().reloadImage = true;
}

void Paint(WatermarkPage& page) {
  {
    QuietScope quiet(page);
    ReloadWatermarkTexts(page);
  }
  PAINTSTRUCT paint{};
  BeginPaint(page.window, &paint);
  EndPaint(page.window, &paint);
  RedrawPreview(page);
}

bool IsSlider(HWND page, HWND control) {
  for (int id : {IDC_WATERMARK_ANGLE, IDC_WATERMARK_SIZE, IDC_WATERMARK_BRIGHTNESS})
    if (control && control == GetDlgItem(page, id)) return true;
  return false;
}

void Apply(WatermarkPage& page) {
  if (!ApplyWatermarkPage(page)) return;
  if (page.sheet) ReportPageApplied(*page.sheet);
  MarkUnchanged(page);
}

INT_PTR Answer(HWND window, LONG_PTR result) {
  SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR OnNotify(WatermarkPage& page, const NMHDR& header) {
  switch (header.code) {
    case PSN_APPLY:
      Apply(page);
      return Answer(page.window, PSNRET_NOERROR);
    case PSN_QUERYCANCEL:
      WatermarkState().reloadImage = true;
      return Answer(page.window, FALSE);
    case PSN_SETACTIVE:
    case PSN_KILLACTIVE:
      return Answer(page.window, FALSE);
    default:
      return FALSE;
  }
}

INT_PTR OnMessage(WatermarkPage& page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(page);
      return TRUE;
    case WM_COMMAND:
      if (!page.quiet) OnWatermarkCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_HSCROLL:
      if (!page.quiet && LOWORD(wParam) < TB_ENDTRACK && IsSlider(page.window, reinterpret_cast<HWND>(lParam)))
        OnSliderMoved(page);
      return TRUE;
    case WM_CAPTURECHANGED:
      if (!page.quiet) OnSliderMoved(page);
      return FALSE;
    case WM_NOTIFY:
      return OnNotify(page, *reinterpret_cast<const NMHDR*>(lParam));
    default:
      return FALSE;
  }
}

}  // namespace

void ResetWatermarkPageState() {
  WatermarkState() = WatermarkProcessState{};
}

INT_PTR CALLBACK WatermarkPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OpenPage(window, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
    return TRUE;
  }
  if (message == WM_DESTROY) {
    ClosePage(window);
    return FALSE;
  }
  WatermarkPage* page = PageOf(window);
  return page ? OnMessage(*page, message, wParam, lParam) : FALSE;
}
