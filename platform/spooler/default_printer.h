// The user's default printer, kept as Windows keeps it: the value "Device" of
// HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows, "<printer>,winspool,<port>".
#pragma once

#include <optional>
#include <string>

#include "spooler/printers.h"

namespace vwin::spooler {

// The printer named as the default, when it still exists.
std::optional<PrinterRecord> default_printer();
LONG make_default_printer(const PrinterRecord& printer);
// Forgets the default when it names this printer (the printer was deleted).
void forget_default_printer(std::u16string_view printer);

}  // namespace vwin::spooler
