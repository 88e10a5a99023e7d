/*
 * Helpers for a barcode page's test print: they find the printer the host handed to the sheet,
 * read the test data from a dialog edit, and write prepared byte blocks through one RawJob. The
 * job stops at the first step that fails.
 */
#include "pages/barcode_print.h"

#include <array>

#include "printing/direct_printing.h"
#include "winuser.h"

HANDLE SheetPrinter(const DocSheetContext* sheet) {
  if (!sheet) return nullptr;
  // A null printer in the common record falls through to the sheet record.
  if (sheet->cuiParam && sheet->cuiParam->hPrinter) return sheet->cuiParam->hPrinter;
  return sheet->uiParam ? sheet->uiParam->hPrinter : nullptr;
}

std::u16string TestDataText(HWND page, int id) {
  std::array<WCHAR, kTestDataChars> text{};
  // GetDlgItemTextW returns the number of characters copied, so an empty box or a failed read
  // gives an empty string.
  const UINT length = GetDlgItemTextW(page, id, text.data(), static_cast<int>(text.size()));
  return std::u16string(text.data(), length);
}

bool SendTestPrint(HANDLE printer, const WCHAR* jobName, const TestPrintBlocks& blocks, const SpoolerCalls& spooler) {
  RawJob job(spooler);
  if (!job.begin(printer, jobName)) return false;
  // Blocks are written in order. A failed write returns false without calling end.
  for (const std::vector<BYTE>& block : blocks)
    if (!job.write(block)) return false;
  return job.end();
}
