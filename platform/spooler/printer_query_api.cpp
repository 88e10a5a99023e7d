// GetPrinter and EnumPrinters, A and W.
#include "base/base.h"
#include "spooler/default_printer.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_info.h"
#include "spooler/spooler_call.h"

namespace vwin::spooler {
namespace {

// The handle must be a printer's. The printer is looked up by name on every call, so one deleted
// after the handle was opened gives ERROR_PRINTER_DELETED. Passing nullptr as `returned` makes
// pack_printers pack a single record.
template <typename Char>
DWORD get_printer(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  std::shared_ptr<PrinterHandle> object;
  if (DWORD error = printer_handle(handle, object); error != ERROR_SUCCESS) return error;
  auto printer = find_printer(object->name());
  if (!printer) return ERROR_PRINTER_DELETED;
  return pack_printers<Char>(level, {view_printer(std::move(*printer))}, buffer, size, needed, nullptr);
}

// Local printers for PRINTER_ENUM_LOCAL (or PRINTER_ENUM_NAME naming this machine), the default printer
// alone for PRINTER_ENUM_DEFAULT; there are no connections or remote printers.
DWORD printers_for(DWORD flags, const WCHAR* name, std::vector<PrinterView>& views) {
  // A null or empty name with PRINTER_ENUM_NAME means this machine. Any other name is refused.
  if ((flags & PRINTER_ENUM_NAME) && name && *name) return ERROR_INVALID_NAME;
  std::vector<PrinterRecord> printers;
  // LOCAL or NAME wins. DEFAULT is looked at only when neither is set, and flags naming none of
  // the three give an empty list with success.
  if (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) {
    printers = list_printers();
  } else if (flags & PRINTER_ENUM_DEFAULT) {
    if (auto printer = default_printer()) printers.push_back(std::move(*printer));
  }
  for (auto& printer : printers) views.push_back(view_printer(std::move(printer)));
  return ERROR_SUCCESS;
}

template <typename Char>
DWORD enum_printers(DWORD flags, const WCHAR* name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                    LPDWORD returned) {
  // The level is checked before `returned` and before any listing, so a bad level is reported even
  // when pcReturned is null.
  if (level != 1 && level != 2 && level != 4 && level != 5) return ERROR_INVALID_LEVEL;
  // An enumeration needs the count pointer. A null one would also send pack_printers down its
  // single-record path.
  if (!returned) return RPC_X_NULL_REF_POINTER;
  std::vector<PrinterView> views;
  if (DWORD error = printers_for(flags, name, views); error != ERROR_SUCCESS) return error;
  return pack_printers<Char>(level, views, buffer, size, needed, returned);
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

BOOL WINAPI GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  return run_call([&] { return get_printer<char>(hPrinter, Level, pPrinter, cbBuf, pcbNeeded); });
}

BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  return run_call([&] { return get_printer<WCHAR>(hPrinter, Level, pPrinter, cbBuf, pcbNeeded); });
}

BOOL WINAPI EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                          LPDWORD pcReturned) {
  // The A name is converted to wide before the call. Only the packing character type differs
  // between A and W.
  const WideArg name(Name);
  return run_call(
      [&] { return enum_printers<char>(Flags, name.get(), Level, pPrinterEnum, cbBuf, pcbNeeded, pcReturned); });
}

BOOL WINAPI EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                          LPDWORD pcReturned) {
  return run_call([&] { return enum_printers<WCHAR>(Flags, Name, Level, pPrinterEnum, cbBuf, pcbNeeded, pcReturned); });
}

}  // extern "C"
