// The Operation page. A button edits its event: the event's block of the private settings record is copied
// into the working copy, the event dialog runs on it, and only its OK copies it back and marks the sheet
// changed. The record belongs to the host, so the sheet's own Cancel still discards the change.
#include "pages/operation_page.h"

#include <iterator>

#include "core/plugin_state.h"
#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "core/sheet_protocol.h"
#include "pages/dialog_support.h"
#include "pages/event_dialog.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// Each enumerator indexes kOperationKeys and OperationTexts(). kOperationForm is only the page
// title, which OperationPageTitle returns; every other entry labels a control.
enum OperationText : std::size_t {
  kOperationForm,
  kStartDoc,
  kStartPage,
  kEndPage,
  kEndDoc,
  kStaticStartDoc,
  kStaticStartPage,
  kStaticEndPage,
  kStaticEndDoc,
  kOperationTextCount
};

// Buttons and the title get 20 units and the four static labels get 50, as the header states.
constexpr DWORD kButtonCapacity = 20;
constexpr DWORD kLabelCapacity = 50;

constexpr TextKey kOperationKeys[] = {
    {u"RC_OPERATIONFORM", u"Operation", kButtonCapacity},
    {u"RC_STARTDOC", u"Start of Document", kButtonCapacity},
    {u"RC_STARTPAGE", u"Start of Page", kButtonCapacity},
    {u"RC_ENDPAGE", u"End of Page", kButtonCapacity},
    {u"RC_ENDDOC", u"End of Document", kButtonCapacity},
    {u"RC_STATIC_SDOC", u"Operation when document starts", kLabelCapacity},
    {u"RC_STATIC_SPAGE", u"Operation when page starts", kLabelCapacity},
    {u"RC_STATIC_ENDPAGE", u"Operation when page ends", kLabelCapacity},
    {u"RC_STATIC_ENDDOC", u"Operation when document ends", kLabelCapacity},
};
static_assert(std::size(kOperationKeys) == kOperationTextCount);

// Only the eight controls appear here; the title entry is used for the tab.
constexpr ControlText kOperationControls[] = {
    {IDC_OPERATION_STARTDOC, kStartDoc},
    {IDC_OPERATION_STARTPAGE, kStartPage},
    {IDC_OPERATION_ENDPAGE, kEndPage},
    {IDC_OPERATION_ENDDOC, kEndDoc},
    {IDC_OPERATION_STATIC_SDOC, kStaticStartDoc},
    {IDC_OPERATION_STATIC_SPAGE, kStaticStartPage},
    {IDC_OPERATION_STATIC_ENDPAGE, kStaticEndPage},
    {IDC_OPERATION_STATIC_ENDDOC, kStaticEndDoc},
};

// The buttons in the order of the events.
constexpr int kEventButtons[kEventCount] = {IDC_OPERATION_STARTDOC, IDC_OPERATION_STARTPAGE, IDC_OPERATION_ENDPAGE,
                                            IDC_OPERATION_ENDDOC};

// The position of a button in kEventButtons is the event number handed to CopyEventFromRecord; for
// example, IDC_OPERATION_ENDPAGE gives 2. Any other control gives -1, which OperationPageProc
// ignores.
int EventOfButton(int controlId) {
  for (int event = 0; event < kEventCount; ++event)
    if (kEventButtons[event] == controlId) return event;
  return -1;
}

// Reads back the context that OpenPage stored with KeepPageState.
const DocSheetContext* SheetOf(HWND page) {
  return PageState<const DocSheetContext>(page);
}

// The private settings record is the host's pOEMDM. The result is null when there is no sheet
// context or it has no uiParam, and EditEvent then does nothing.
PrivateSettings* RecordOf(HWND page) {
  const DocSheetContext* sheet = SheetOf(page);
  if (!sheet || !sheet->uiParam) return nullptr;
  return static_cast<PrivateSettings*>(sheet->uiParam->pOEMDM);
}

void OpenPage(HWND page, const PROPSHEETPAGEW* sheetPage) {
  KeepPageState(page, sheetPage ? reinterpret_cast<DocSheetContext*>(sheetPage->lParam) : nullptr);
  SetControlTexts(page, OperationTexts(), kOperationControls);
}

// This runs on every WM_PAINT. Because the language path is refreshed first, a language applied on
// the Main page, which repaints this page through RetitleSheets, shows up here.
void ReloadTexts(HWND page) {
  RefreshLanguagePath();
  LoadOperationTexts();
  SetControlTexts(page, OperationTexts(), kOperationControls);
}

// The dialog works on `edit.settings` alone, so a Cancel or a closed dialog leaves the record
// untouched. Only IDOK copies the block back and enables Apply.
void EditEvent(HWND page, int event) {
  PrivateSettings* record = RecordOf(page);
  if (!record) return;
  EventEdit edit;
  edit.editedEvent = event;
  CopyEventFromRecord(*record, event, edit.settings);
  if (RunEventDialog(page, edit) != IDOK) return;
  CopyEventToRecord(edit.settings, event, *record);
  MarkChanged(page);
}

INT_PTR AnswerNotification(HWND page, const NMHDR& header) {
  switch (header.code) {
    case PSN_APPLY:
      // The host is told only when a sheet context was stored; the page is marked unchanged either
      // way.
      if (const DocSheetContext* sheet = SheetOf(page)) ReportPageApplied(*sheet);
      MarkUnchanged(page);
      return Answer(page, PSNRET_NOERROR);
    case PSN_SETACTIVE:
    // Both are answered with PSNRET_NOERROR, which is zero, so leaving the page is never refused.
    case PSN_KILLACTIVE:
      return Answer(page, PSNRET_NOERROR);
    default:
      return FALSE;
  }
}

}  // namespace

// The section "OPERATION" is built once per process on first use; LoadOperationTexts fills it.
TextSection& OperationTexts() {
  static TextSection section(u"OPERATION", kOperationKeys);
  return section;
}

void LoadOperationTexts() {
  OperationTexts().Load();
}

LPCWSTR OperationPageTitle() {
  return OperationTexts()[kOperationForm];
}

INT_PTR CALLBACK OperationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenPage(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
      return TRUE;
    case WM_PAINT:
      ReloadTexts(page);
      // Returning FALSE lets the default dialog painting run after the texts are set.
      return FALSE;
    case WM_COMMAND:
      // Only button clicks are handled. A click on a control that is not an event button is still
      // answered TRUE and does nothing.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      if (const int event = EventOfButton(LOWORD(wParam)); event >= 0) EditEvent(page, event);
      return TRUE;
    case WM_NOTIFY:
      return AnswerNotification(page, *reinterpret_cast<const NMHDR*>(lParam));
    default:
      return FALSE;
  }
}
