/*
 * Implements the property sheet protocol shared by the document and device sheets.
 * RunSheetProtocol checks the host's PROPSHEETUI_INFO and then passes the reason to AnswerReason,
 * which calls the caller's initializer only for PROPSHEETUI_REASON_INIT. DescribePage builds a
 * page record, and AddPage hands it to the host's callback; the value the callback returns is what
 * a device sheet keeps in lastPage. ReportPageApplied later sends CPSFUNC_SET_RESULT with that
 * handle, or with a document sheet's fixed pageHandle.
 */
#include "core/sheet_protocol.h"

#include "core/plugin_state.h"
#include "errhandlingapi.h"

namespace {

// The header's title points at this static array, so the pointer stays valid while the module is
// loaded.
constexpr WCHAR kInfoHeaderTitle[] = u"OEM UI Page";

// The info header reason still sets Result to 1 when lParam is null. The SET_RESULT reason with a
// null lParam leaves Result as it was.
void AnswerReason(PPROPSHEETUI_INFO info, LPARAM lParam, const SheetInitializer& initialize) {
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      info->Result = initialize(info);
      break;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      if (auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam))
        header->pTitle = const_cast<LPWSTR>(kInfoHeaderTitle);
      info->Result = 1;
      break;
    case PROPSHEETUI_REASON_DESTROY:
      info->Result = 1;
      break;
    case PROPSHEETUI_REASON_SET_RESULT:
      if (const auto* result = reinterpret_cast<const SETRESULT_INFO*>(lParam))
        info->Result = static_cast<ULONG_PTR>(result->Result);
      break;
    case PROPSHEETUI_REASON_GET_ICON:
      info->Result = 0;
      break;
    default:
      break;
  }
}

}  // namespace

HRESULT RunSheetProtocol(PPROPSHEETUI_INFO info, LPARAM lParam, const SheetInitializer& initialize) {
  if (!info || info->Version != PROPSHEETUI_INFO_VERSION) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  AnswerReason(info, lParam, initialize);
  return S_OK;
}

PROPSHEETPAGEW DescribePage(WORD dialogId, LPCWSTR title, DLGPROC dialogProc, LPARAM sheetContext) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof page;
  page.dwFlags = PSP_USETITLE;
  // The activation context is attached only when it is valid; otherwise the page is created
  // without PSP_USEFUSIONCONTEXT.
  const HANDLE activationContext = GetActivationContext();
  if (IsActivationContextValid(activationContext)) {
    page.dwFlags |= PSP_USEFUSIONCONTEXT;
    page.hActCtx = activationContext;
  }
  page.hInstance = PluginModule();
  page.pszTemplate = MAKEINTRESOURCEW(dialogId);
  page.pszTitle = title;
  page.pfnDlgProc = dialogProc;
  page.lParam = sheetContext;
  return page;
}

LONG_PTR AddPage(HANDLE hComPropSheet, PFNCOMPROPSHEET pfnComPropSheet, const PROPSHEETPAGEW& page) {
  // Without a callback nothing is added, and 0 is returned in place of a page handle.
  if (!pfnComPropSheet) return 0;
  return pfnComPropSheet(hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0);
}

// The two overloads differ only in the handle they send: a document sheet sends its fixed
// pageHandle, and a device sheet sends lastPage.
void ReportPageApplied(const DocSheetContext& sheet) {
  if (sheet.pfnComPropSheet) sheet.pfnComPropSheet(sheet.hComPropSheet, CPSFUNC_SET_RESULT, sheet.pageHandle, CPSUI_OK);
}

void ReportPageApplied(const DeviceSheetContext& sheet) {
  if (sheet.pfnComPropSheet) sheet.pfnComPropSheet(sheet.hComPropSheet, CPSFUNC_SET_RESULT, sheet.lastPage, CPSUI_OK);
}
