// The Main page's answers to the sheet: showing the page again (the print-as-graphics lock and the host's
// paper choice may have changed on other pages), leaving it, and applying, which stores the rotation and
// the paper, reports the result to the host, writes the language choice and retitles the sheets.
#include "core/sheet_protocol.h"
#include "pages/main_page.h"
#include "pages/main_page_parts.h"
#include "pages/retitle.h"
#include "prsht.h"
#include "winuser.h"

namespace {

void Apply(const MainPage& page) {
  if (IsChecked(page.window, IDC_MAIN_ROTATE_NORMAL)) page.record.rotate180 = 0;
  if (IsChecked(page.window, IDC_MAIN_ROTATE_180)) page.record.rotate180 = 1;
  StorePaperChoice(page);
  ReportPageApplied(page.sheet);
  PropSheet_UnChanged(GetParent(page.window), page.window);
  ApplyLanguageChoice(GetDlgItem(page.window, IDC_MAIN_LANGUAGE));
  RetitleSheets(page.window);
  RedrawWindow(page.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

INT_PTR Answer(HWND window, LONG_PTR result) {
  SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
  return TRUE;
}

}  // namespace

INT_PTR HandleMainNotification(const MainPage& page, const NMHDR& header) {
  switch (header.code) {
    case PSN_SETACTIVE:
      RefreshAsGraphicsLock(page);
      SelectHostPapers(page);
      return Answer(page.window, 0);
    case PSN_KILLACTIVE:
      return Answer(page.window, FALSE);
    case PSN_APPLY:
      Apply(page);
      return Answer(page.window, PSNRET_NOERROR);
    default:
      return FALSE;
  }
}
