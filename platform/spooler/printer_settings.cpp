/*
 * Turns a PRINTER_INFO_2W into a printer record's settings, after checking the driver, ports,
 * print processor and data type against what the local environment has registered. It also builds
 * a W record from an A one. wide_printer_info keeps no strings of its own: the W record points
 * into `strings` and `devmode`, so it is usable only while both live and `devmode` is not resized.
 */
#include "spooler/printer_settings.h"

#include "spooler/devmode_store.h"
#include "spooler/drivers.h"
#include "spooler/ports.h"
#include "spooler/processors.h"

namespace vwin::spooler {

DWORD apply_settings(const PRINTER_INFO_2W& info, PrinterRecord& printer) {
  const Environment local = local_environment();
  auto driver = find_driver(local, text_of(info.pDriverName));
  if (!driver) return ERROR_UNKNOWN_PRINTER_DRIVER;
  // The port is stored before the checks so that ports_of can split it. A later failure therefore
  // leaves the new port in the record while the other fields are unchanged.
  printer.port = text_of(info.pPortName);
  const auto ports = ports_of(printer);
  if (ports.empty()) return ERROR_UNKNOWN_PORT;
  // Every port of a pool must exist. "LPT1:,COM9:" fails if COM9: is unknown.
  for (const auto& port : ports)
    if (!find_port(port)) return ERROR_UNKNOWN_PORT;
  auto processor = find_processor(local, text_of(info.pPrintProcessor));
  if (!processor) return ERROR_UNKNOWN_PRINTPROCESSOR;
  // A null or empty data type falls back to RAW before the processor check.
  const std::u16string datatype = info.pDatatype && *info.pDatatype ? text_of(info.pDatatype) : u"RAW";
  if (!processor_accepts(datatype)) return ERROR_INVALID_DATATYPE;
  printer.driver = driver->name;
  printer.print_processor = processor->name;
  printer.datatype = datatype;
  printer.share_name = text_of(info.pShareName);
  printer.comment = text_of(info.pComment);
  printer.location = text_of(info.pLocation);
  printer.separator_file = text_of(info.pSepFile);
  printer.parameters = text_of(info.pParameters);
  // LOCAL is always added to whatever attributes the caller gave.
  printer.attributes = info.Attributes | PRINTER_ATTRIBUTE_LOCAL;
  // A priority of 0 becomes DEF_PRIORITY.
  printer.priority = info.Priority ? info.Priority : DEF_PRIORITY;
  printer.default_priority = info.DefaultPriority;
  printer.start_time = info.StartTime;
  printer.until_time = info.UntilTime;
  return ERROR_SUCCESS;
}

PRINTER_INFO_2W wide_printer_info(const PRINTER_INFO_2A& a, WideStrings& strings, std::vector<BYTE>& devmode) {
  PRINTER_INFO_2W w{};
  w.pServerName = strings.add(a.pServerName);
  w.pPrinterName = strings.add(a.pPrinterName);
  w.pShareName = strings.add(a.pShareName);
  w.pPortName = strings.add(a.pPortName);
  w.pDriverName = strings.add(a.pDriverName);
  w.pComment = strings.add(a.pComment);
  w.pLocation = strings.add(a.pLocation);
  if (a.pDevMode) {
    const auto* bytes = reinterpret_cast<const BYTE*>(a.pDevMode);
    // ansi_devmode_length measures the A record. The converted copy goes into the caller's vector,
    // and pDevMode points at its data.
    devmode = devmode_to_wide({bytes, ansi_devmode_length(bytes)});
    w.pDevMode = reinterpret_cast<LPDEVMODEW>(devmode.data());
  }
  w.pSepFile = strings.add(a.pSepFile);
  w.pPrintProcessor = strings.add(a.pPrintProcessor);
  w.pDatatype = strings.add(a.pDatatype);
  w.pParameters = strings.add(a.pParameters);
  w.pSecurityDescriptor = a.pSecurityDescriptor;
  w.Attributes = a.Attributes;
  w.Priority = a.Priority;
  w.DefaultPriority = a.DefaultPriority;
  w.StartTime = a.StartTime;
  w.UntilTime = a.UntilTime;
  w.Status = a.Status;
  w.cJobs = a.cJobs;
  w.AveragePPM = a.AveragePPM;
  return w;
}

}  // namespace vwin::spooler
