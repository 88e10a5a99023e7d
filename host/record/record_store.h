// Where stored settings records live, as the platform keeps them: the printer's defaults with the
// printer (PRINTER_INFO_2.pDevMode, through GetPrinter and SetPrinter level 2), and each user's document
// preferences under HKEY_CURRENT_USER\Printers\DevModePerUser, in a binary value named after the printer.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "windef.h"

namespace vwin::host {

// The printer's default record; empty when none is stored or the printer cannot be read.
std::vector<BYTE> load_printer_defaults(HANDLE printer);
// Needs a handle opened with PRINTER_ACCESS_ADMINISTER. ERROR_SUCCESS or the spooler's error.
DWORD store_printer_defaults(HANDLE printer, std::span<const BYTE> record);

// The user's preferences for the printer; empty when none are stored.
std::vector<BYTE> load_user_preferences(const std::u16string& printer);
DWORD store_user_preferences(const std::u16string& printer, std::span<const BYTE> record);

}  // namespace vwin::host
