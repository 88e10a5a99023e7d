// PRINTER_INFO_1, 2, 4 and 5 of printers, with the state that comes from their queues (number of jobs,
// error status) and their stored default settings record.
#pragma once

#include <vector>

#include "spooler/printers.h"
#include "windef.h"

namespace vwin::spooler {

struct PrinterView {
  PrinterRecord record;
  DWORD jobs = 0;
  DWORD status = 0;
  std::vector<BYTE> devmode;  // DEVMODEW; empty when none is stored
};

PrinterView view_printer(PrinterRecord record);

// One record (`returned` null) or an enumeration at level 1, 2, 4 or 5; ERROR_INVALID_LEVEL otherwise.
template <typename Char>
DWORD pack_printers(DWORD level, const std::vector<PrinterView>& printers, LPBYTE buffer, DWORD size, LPDWORD needed,
                    LPDWORD returned);

}  // namespace vwin::spooler
