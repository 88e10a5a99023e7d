// The printers of the machine as the registry keeps them: one key per printer under
// Control\Print\Printers with the values Windows uses ("Printer Driver", "Port", "Print Processor", ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin::spooler {

struct PrinterRecord {
  std::u16string name;
  std::u16string share_name;
  std::u16string port;  // one port, or several separated by commas (a printer pool)
  std::u16string driver;
  std::u16string comment;
  std::u16string location;
  std::u16string separator_file;
  std::u16string print_processor;
  std::u16string datatype;
  std::u16string parameters;
  DWORD attributes = 0;
  DWORD priority = 1;
  DWORD default_priority = 0;
  DWORD start_time = 0;
  DWORD until_time = 0;
  DWORD status = 0;  // PRINTER_STATUS_PAUSED is the only state kept; the rest comes from the jobs
  DWORD device_not_selected_timeout = 15000;
  DWORD transmission_retry_timeout = 45000;
};

std::vector<PrinterRecord> list_printers();
// Found without regard to case; the record carries the name as registered.
std::optional<PrinterRecord> find_printer(std::u16string_view name);
// Writes every value of the record (creating the printer's key); the registry's error or ERROR_SUCCESS.
LONG save_printer(const PrinterRecord& printer);
LONG remove_printer(std::u16string_view name);

std::vector<std::u16string> ports_of(const PrinterRecord& printer);
bool printer_uses_port(const PrinterRecord& printer, std::u16string_view port);

// The check AddPrinter makes of a new name: not empty, at most 220 characters, no "\", "," or control
// character.
bool valid_printer_name(std::u16string_view name);

}  // namespace vwin::spooler
