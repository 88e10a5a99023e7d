/*
 * Builds the printing preferences sheet at its first initialisation. It loads every document
 * page's texts, then records the host's sheet handle, callback and UI parameter in the context. It
 * relabels the host's density option and adds six pages that all receive that same context.
 */
#include "core/document_sheet.h"

#include "core/sheet_protocol.h"
#include "pages/code_1d_page.h"
#include "pages/code_2d_page.h"
#include "pages/density.h"
#include "pages/main_page.h"
#include "pages/operation_page.h"
#include "pages/version_page.h"
#include "pages/watermark_page.h"
#include "text/text_lookup.h"

ULONG_PTR InitializeDocumentSheet(DocSheetContext& sheet, const PROPSHEETUI_INFO& info) {
  RefreshLanguagePath();
  LoadMainTexts();
  LoadOperationTexts();
  LoadVersionTexts();
  LoadWatermarkTexts();
  LoadCode1DTexts();
  LoadCode2DTexts();
  LoadDensityTexts();
  LoadDocumentSheetMessages();

  sheet.hComPropSheet = info.hComPropSheet;
  sheet.uiParam = reinterpret_cast<POEMUIPSPARAM>(info.lParamInit);
  sheet.pfnComPropSheet = info.pfnComPropSheet;

  ForgetDensityLabels(sheet);
  RelabelDensity(sheet);

  // Every page gets the address of this one context as its parameter, so the context must stay in
  // place while the pages are open.
  const LPARAM context = reinterpret_cast<LPARAM>(&sheet);
  const PROPSHEETPAGEW pages[] = {
      DescribePage(IDD_MAIN, MainPageTitle(), MainPageProc, context),
      DescribePage(IDD_WATERMARK, WatermarkPageTitle(), WatermarkPageProc, context),
      DescribePage(IDD_OPERATION, OperationPageTitle(), OperationPageProc, context),
      DescribePage(IDD_1DCODE, Code1DPageTitle(), Code1DPageProc, context),
      DescribePage(IDD_2DCODE, Code2DPageTitle(), Code2DPageProc, context),
      DescribePage(IDD_VERSION, VersionPageTitle(), VersionPageDocumentProc, context),
  };
  LONG_PTR lastAdded = 0;
  // Pages are added in the order listed. Only the result of the last add is kept, so an earlier
  // failed add does not show in the returned value.
  for (const PROPSHEETPAGEW& page : pages) lastAdded = AddPage(sheet.hComPropSheet, sheet.pfnComPropSheet, page);
  return static_cast<ULONG_PTR>(lastAdded);
}
