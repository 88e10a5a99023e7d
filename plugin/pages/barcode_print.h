// The barcode pages' test print: the "Data:" box read as the printer will get it, and the print sent as
// one raw job on the sheet's printer.
#pragma once

#include <string>

#include "core/sheet_context.h"
#include "pages/barcode_fields.h"
#include "printing/raw_job.h"
#include "windef.h"

// The printer handle the host gave the sheet (the common record's, else the sheet record's); nullptr when
// the sheet has none.
HANDLE SheetPrinter(const DocSheetContext* sheet);
// The text of a "Data:" box, read into a buffer of 400 characters (at most 399 are read).
std::u16string TestDataText(HWND page, int id);
// One job named `jobName` holding the blocks in order; a refusal of the spooler ends it silently. False
// when the job did not reach its end.
bool SendTestPrint(HANDLE printer, const WCHAR* jobName, const TestPrintBlocks& blocks,
                   const SpoolerCalls& spooler = SystemSpooler());
