// A printer's settings from a PRINTER_INFO_2W, as AddPrinter and SetPrinter take them, checked against
// what the spooler has, and the A record converted to the W one.
#pragma once

#include <vector>

#include "spooler/printers.h"
#include "spooler/wide_input.h"
#include "winspool.h"

namespace vwin::spooler {

// Fills everything but the name. ERROR_UNKNOWN_PRINTER_DRIVER, ERROR_UNKNOWN_PORT,
// ERROR_UNKNOWN_PRINTPROCESSOR or ERROR_INVALID_DATATYPE when the record names what the spooler has not.
DWORD apply_settings(const PRINTER_INFO_2W& info, PrinterRecord& printer);

// The W record for a PRINTER_INFO_2A; its strings and settings record live in `strings` and `devmode`.
PRINTER_INFO_2W wide_printer_info(const PRINTER_INFO_2A& ansi, WideStrings& strings, std::vector<BYTE>& devmode);

}  // namespace vwin::spooler
