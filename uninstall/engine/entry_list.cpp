/*
 * Builds the list of removable entries. It enumerates local printers, port monitors and print
 * processors from the spooler and keeps those the uninstall list file marks as the maker's. Every
 * enumeration goes through one helper that first asks for the size and then fills a buffer. The
 * names are copied out as strings, so no pointer into the buffer is used after it is freed.
 * Printers are judged by opening each one and reading its driver name; monitors and processors are
 * judged by name alone.
 */
#include "entry_list.h"

#include "printer_info.h"
#include "winspool.h"

namespace {

// An enumeration's buffer, asked for its size first; empty when the call fails.
template <typename Enumerate>
std::vector<BYTE> Enumerated(Enumerate enumerate, DWORD& count) {
  DWORD needed = 0;
  count = 0;
  enumerate(nullptr, 0, &needed, &count);
  // Allocates one byte more than asked, so the buffer is never empty and data() points at storage
  // even when the first call reports 0.
  std::vector<BYTE> buffer(needed + 1);
  // On failure the count becomes 0, so callers read no records from the buffer.
  if (!enumerate(buffer.data(), needed, &needed, &count)) count = 0;
  return buffer;
}

std::vector<std::string> ProcessorNames(bool host64) {
  DWORD count = 0;
  const auto buffer = Enumerated(
      [host64](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
        // host64 selects null (the native environment); otherwise the x86 environment is used, as
        // ProcessorEnvironment returns.
        return ::EnumPrintProcessorsA(nullptr, const_cast<LPSTR>(ProcessorEnvironment(host64)), 1, data, size, needed,
                                      returned);
      },
      count);
  std::vector<std::string> names;
  const auto* processors = reinterpret_cast<const PRINTPROCESSOR_INFO_1A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) names.push_back(Field(processors[i].pName));
  return names;
}

}  // namespace

std::vector<std::string> InstalledMonitorNames() {
  DWORD count = 0;
  const auto buffer = Enumerated(
      [](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
        return ::EnumMonitorsA(const_cast<LPSTR>(""), 1, data, size, needed, returned);
      },
      count);
  std::vector<std::string> names;
  const auto* monitors = reinterpret_cast<const MONITOR_INFO_1A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) names.push_back(Field(monitors[i].pName));
  return names;
}

std::vector<std::string> LocalPrinterNames() {
  DWORD count = 0;
  const auto buffer = Enumerated(
      [](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
        return ::EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 5, data, size, needed, returned);
      },
      count);
  std::vector<std::string> names;
  const auto* printers = reinterpret_cast<const PRINTER_INFO_5A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) names.push_back(Field(printers[i].pPrinterName));
  return names;
}

bool IsMakerPrinter(const std::string& printerName, const UninstallIni& ini) {
  OpenedPrinter printer(printerName);
  // Short-circuits: an unopened printer is never read, and Info() is used only after Ok. The
  // handle is closed when `printer` leaves scope.
  return printer.IsOpen() && printer.ReadInfo() == OpenedPrinter::Read::Ok &&
         ini.IsMakerDriver(Field(printer.Info().pDriverName));
}

const char* ProcessorEnvironment(bool host64) {
  return host64 ? nullptr : "Windows NT x86";
}

std::vector<std::string> ListRemovableEntries(const UninstallIni& ini, bool host64) {
  std::vector<std::string> entries;
  for (const std::string& printer : LocalPrinterNames())
    if (IsMakerPrinter(printer, ini)) entries.push_back(printer);
  for (const std::string& monitor : InstalledMonitorNames())
    if (ini.IsMakerMonitor(monitor)) entries.push_back(monitor);
  for (const std::string& processor : ProcessorNames(host64))
    if (ini.IsMakerProcessor(processor)) entries.push_back(processor);
  return entries;
}
