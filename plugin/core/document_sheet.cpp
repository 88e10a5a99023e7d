#include "core/document_sheet.h"

#include "core/sheet_protocol.h"
#include "pages/version_page.h"
#include "text/text_lookup.h"

ULONG_PTR InitializeDocumentSheet(DocSheetContext& sheet, const PROPSHEETUI_INFO& info) {
  sheet.hComPropSheet = info.hComPropSheet;
  sheet.pfnComPropSheet = info.pfnComPropSheet;
  sheet.uiParam = reinterpret_cast<POEMUIPSPARAM>(info.lParamInit);

  RefreshLanguagePath();
  LoadVersionTexts();
  LoadDocumentSheetMessages();

  // The Main, Operation, Water Mark, 1D Code and 2D Code pages come before Version once they exist.
  const LPARAM context = reinterpret_cast<LPARAM>(&sheet);
  const LONG_PTR lastAdded = AddPage(sheet.hComPropSheet, sheet.pfnComPropSheet,
                                     DescribePage(IDD_VERSION, VersionPageTitle(), VersionPageDocumentProc, context));
  return static_cast<ULONG_PTR>(lastAdded);
}
