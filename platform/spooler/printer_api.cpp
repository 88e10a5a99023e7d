// AddPrinter, OpenPrinter, ClosePrinter, DeletePrinter and SetPrinter, A and W.
#include "base/base.h"
#include "errhandlingapi.h"
#include "spooler/default_printer.h"
#include "spooler/devmode_store.h"
#include "spooler/jobs.h"
#include "spooler/print_queue.h"
#include "spooler/print_registry.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_settings.h"
#include "spooler/spooler_call.h"

namespace vwin::spooler {
namespace {

// Writes the record and, when one is given, its settings record, in one change of the registry.
DWORD save_with_devmode(const PrinterRecord& printer, const _devicemodeW* devmode) {
  // The printer record is saved before the settings record is checked. An invalid devmode
  // therefore returns ERROR_INVALID_PARAMETER after the record is written, and add_printer then
  // removes the printer.
  if (LONG error = save_printer(printer); error != ERROR_SUCCESS) return static_cast<DWORD>(error);
  if (!devmode) return ERROR_SUCCESS;
  const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
  // wide_devmode_length takes the length from the devmode bytes themselves, and valid_wide_devmode
  // then checks that span before anything is stored.
  const std::span<const BYTE> record(bytes, wide_devmode_length(bytes));
  if (!valid_wide_devmode(record)) return ERROR_INVALID_PARAMETER;
  RegistryBatch batch;
  store_devmode(batch, printer.name, record);
  return static_cast<DWORD>(batch.apply());
}

// The checks run in a fixed order: server, level 2 only, non-null info, administrator, name
// validity, then an existing printer of that name. Settings come next. If the save fails, the
// printer record is removed again. The first printer added while no default exists becomes the
// default. The new handle gets PRINTER_ALL_ACCESS.
DWORD add_printer(const WCHAR* server, DWORD level, const BYTE* info, HANDLE& handle) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  if (level != 2) return ERROR_INVALID_LEVEL;
  if (!info) return ERROR_INVALID_PARAMETER;
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  const auto& request = *reinterpret_cast<const PRINTER_INFO_2W*>(info);
  PrinterRecord printer;
  printer.name = text_of(request.pPrinterName);
  if (!valid_printer_name(printer.name)) return ERROR_INVALID_PRINTER_NAME;
  if (find_printer(printer.name)) return ERROR_PRINTER_ALREADY_EXISTS;
  if (DWORD error = apply_settings(request, printer); error != ERROR_SUCCESS) return error;
  if (DWORD error = save_with_devmode(printer, request.pDevMode); error != ERROR_SUCCESS) {
    remove_printer(printer.name);
    return error;
  }
  if (!default_printer()) make_default_printer(printer);
  handle = new_printer_handle(HandleKind::printer, printer.name, PRINTER_ALL_ACCESS);
  return ERROR_SUCCESS;
}

DWORD delete_printer(HANDLE handle) {
  std::shared_ptr<PrinterHandle> object;
  if (DWORD error = printer_handle(handle, object); error != ERROR_SUCCESS) return error;
  if (!object->granted(DELETE)) return ERROR_ACCESS_DENIED;
  auto printer = find_printer(object->name());
  if (!printer) return ERROR_PRINTER_DELETED;
  // Jobs are deleted before the printer record. If the record cannot be removed, the jobs are
  // already gone and the error is returned.
  for (const auto& job : list_jobs(printer->name)) delete_job(job.id);
  if (LONG error = remove_printer(printer->name); error != ERROR_SUCCESS) return static_cast<DWORD>(error);
  forget_default_printer(printer->name);
  return ERROR_SUCCESS;
}

// resumed tells the caller to run the queue once the call has finished.
DWORD control_printer(PrinterRecord& printer, DWORD command, const BYTE* info, bool& resumed) {
  switch (command) {
    case PRINTER_CONTROL_PAUSE:
      printer.status |= PRINTER_STATUS_PAUSED;
      break;
    case PRINTER_CONTROL_RESUME:
      printer.status &= ~PRINTER_STATUS_PAUSED;
      resumed = true;
      break;
    case PRINTER_CONTROL_PURGE:
      // Purge keeps only jobs being printed by a process that is still alive. Jobs whose owner
      // died are deleted with the rest. Purge returns without saving the printer record.
      for (const auto& job : list_jobs(printer.name))
        if (!(job.status & JOB_STATUS_PRINTING) || !owner_alive(job)) delete_job(job.id);
      return ERROR_SUCCESS;
    case PRINTER_CONTROL_SET_STATUS:
      if (!info) return ERROR_INVALID_PARAMETER;
      // Only the paused bit of the given status is kept: a value with PAUSED and other bits stores
      // just PAUSED, and any other value clears it.
      printer.status = *reinterpret_cast<const DWORD*>(info) & PRINTER_STATUS_PAUSED;
      break;
    default:
      return ERROR_INVALID_PARAMETER;
  }
  return static_cast<DWORD>(save_printer(printer));
}

DWORD change_printer(PrinterRecord& printer, const PRINTER_INFO_2W& info) {
  // A null name keeps the current one. A name that differs beyond case gives ERROR_NOT_SUPPORTED,
  // so printers cannot be renamed here.
  if (info.pPrinterName && !iequals(wview(info.pPrinterName), printer.name)) return ERROR_NOT_SUPPORTED;
  if (DWORD error = apply_settings(info, printer); error != ERROR_SUCCESS) return error;
  return save_with_devmode(printer, info.pDevMode);
}

DWORD set_printer(HANDLE handle, DWORD level, const BYTE* info, DWORD command, bool& resumed) {
  std::shared_ptr<PrinterHandle> object;
  if (DWORD error = printer_handle(handle, object); error != ERROR_SUCCESS) return error;
  if (!object->granted(PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  auto printer = find_printer(object->name());
  if (!printer) return ERROR_PRINTER_DELETED;
  // Level 0 carries a control command. Level 2 carries settings and requires the command to be
  // zero.
  if (level == 0) return control_printer(*printer, command, info, resumed);
  if (level != 2) return ERROR_INVALID_LEVEL;
  if (!info || command != 0) return ERROR_INVALID_PARAMETER;
  return change_printer(*printer, *reinterpret_cast<const PRINTER_INFO_2W*>(info));
}

BOOL set_printer_and_run(HANDLE handle, DWORD level, const BYTE* info, DWORD command) {
  bool resumed = false;
  std::u16string name;
  const BOOL done = run_call([&] {
    const DWORD error = set_printer(handle, level, info, command, resumed);
    // The name is read even when set_printer failed. It stays empty if the handle is not a printer
    // handle object.
    if (auto object = std::dynamic_pointer_cast<PrinterHandle>(handles::lookup(handle))) name = object->name();
    return error;
  });
  // The queue runs after run_call has returned and only when the call succeeded with a resume,
  // since run_queue takes the spooler lock itself.
  if (done && resumed) run_queue(name);
  return done;
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

// Level-2 info and its devmode are converted to wide. strings and devmode hold the converted data
// until add_printer returns. For other levels a zeroed record is passed, and add_printer rejects
// the level anyway.
HANDLE WINAPI AddPrinterA(LPSTR pName, DWORD Level, LPBYTE pPrinter) {
  WideStrings strings;
  std::vector<BYTE> devmode;
  const WCHAR* server = strings.add(pName);
  PRINTER_INFO_2W wide{};
  if (pPrinter && Level == 2) wide = wide_printer_info(*reinterpret_cast<PRINTER_INFO_2A*>(pPrinter), strings, devmode);
  HANDLE handle = nullptr;
  run_call([&] { return add_printer(server, Level, pPrinter ? reinterpret_cast<BYTE*>(&wide) : nullptr, handle); });
  return handle;
}

HANDLE WINAPI AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter) {
  HANDLE handle = nullptr;
  run_call([&] { return add_printer(pName, Level, pPrinter, handle); });
  return handle;
}

BOOL WINAPI OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault) {
  const WideArg name(pPrinterName);
  WideStrings strings;
  PRINTER_DEFAULTSW wide{};
  // Only the datatype and the desired access are carried over. The devmode is passed as null.
  if (pDefault) wide = {strings.add(pDefault->pDatatype), nullptr, pDefault->DesiredAccess};
  return run_call([&] { return open_printer(name.get(), pDefault ? &wide : nullptr, phPrinter); });
}

BOOL WINAPI OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault) {
  return run_call([&] { return open_printer(pPrinterName, pDefault, phPrinter); });
}

// Closing works whether the spooler runs or not: the handle is this process's.
BOOL WINAPI ClosePrinter(HANDLE hPrinter) {
  // Other handle kinds fail with ERROR_INVALID_HANDLE instead of being closed here.
  if (!std::dynamic_pointer_cast<PrinterHandle>(handles::lookup(hPrinter))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return handles::close(hPrinter);
}

BOOL WINAPI DeletePrinter(HANDLE hPrinter) {
  return run_call([&] { return delete_printer(hPrinter); });
}

BOOL WINAPI SetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  // Non-level-2 calls and null info pass through unconverted, since level 0 info is a DWORD status
  // rather than strings.
  if (Level != 2 || !pPrinter) return set_printer_and_run(hPrinter, Level, pPrinter, Command);
  WideStrings strings;
  std::vector<BYTE> devmode;
  PRINTER_INFO_2W wide = wide_printer_info(*reinterpret_cast<PRINTER_INFO_2A*>(pPrinter), strings, devmode);
  return set_printer_and_run(hPrinter, Level, reinterpret_cast<BYTE*>(&wide), Command);
}

BOOL WINAPI SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  return set_printer_and_run(hPrinter, Level, pPrinter, Command);
}

}  // extern "C"
