/*
 * Builds PRINTER_INFO records at levels 1, 2, 4 and 5, for A and W callers, from printer views.
 * view_printer joins a registry record with the state taken from the printer's job queue and its
 * stored wide settings record. pack_printers picks the info type for the level. pack_as then hands
 * one fill callback to pack_info or pack_enumeration; the callback reserves the records and packs
 * each record's strings through the same InfoPacker. fill_printer sets only the fields that the
 * chosen struct has, tested at compile time.
 */
#include "spooler/printer_info.h"

#include "spooler/devmode_store.h"
#include "spooler/info_packer.h"
#include "spooler/info_types.h"
#include "spooler/jobs.h"

namespace vwin::spooler {
namespace {

// An empty vector gives a null pointer, not an empty block. For an A record the stored wide
// settings go through devmode_to_ansi before they are copied into the buffer.
template <typename Char>
auto* devmode_field(InfoPacker<Char>& packer, const std::vector<BYTE>& wide) {
  using Field = std::conditional_t<sizeof(Char) == 1, LPDEVMODEA, LPDEVMODEW>;
  if (wide.empty()) return Field{};
  const std::vector<BYTE> record = sizeof(Char) == 1 ? devmode_to_ansi(wide) : wide;
  return static_cast<Field>(packer.bytes(record.data(), record.size(), 8));
}

template <typename Info, typename Char>
void fill_printer(Info& out, InfoPacker<Char>& packer, const PrinterView& view) {
  const PrinterRecord& p = view.record;
  // Only level 1 has pDescription. It joins name, driver and location with commas, so printer "P1"
  // with driver "Drv" in "Hall" gives "P1,Drv,Hall".
  if constexpr (requires { out.pDescription; }) {
    out.Flags = PRINTER_ENUM_ICON8;
    out.pDescription = packer.text(p.name + u"," + p.driver + u"," + p.location);
    out.pName = packer.text(p.name);
    out.pComment = packer.text(p.comment);
  } else {
    out.pPrinterName = packer.text(p.name);
    out.Attributes = p.attributes;
  }
  // Only level 5 has the transmission timeout, so this block fills level 5's port and its two
  // timeouts.
  if constexpr (requires { out.TransmissionRetryTimeout; }) {
    out.pPortName = packer.text(p.port);
    out.DeviceNotSelectedTimeout = p.device_not_selected_timeout;
    out.TransmissionRetryTimeout = p.transmission_retry_timeout;
  }
  // Only level 2 has cJobs. Status and job count come from the view, not from the stored record.
  if constexpr (requires { out.cJobs; }) {
    out.pShareName = packer.text(p.share_name);
    out.pPortName = packer.text(p.port);
    out.pDriverName = packer.text(p.driver);
    out.pComment = packer.text(p.comment);
    out.pLocation = packer.text(p.location);
    out.pDevMode = devmode_field(packer, view.devmode);
    out.pSepFile = packer.text(p.separator_file);
    out.pPrintProcessor = packer.text(p.print_processor);
    out.pDatatype = packer.text(p.datatype);
    out.pParameters = packer.text(p.parameters);
    out.Priority = p.priority;
    out.DefaultPriority = p.default_priority;
    out.StartTime = p.start_time;
    out.UntilTime = p.until_time;
    out.Status = view.status;
    out.cJobs = view.jobs;
  }
}

// A null `returned` marks a single-record request (GetPrinter) and uses pack_info. Otherwise
// pack_enumeration also reports the count.
template <typename Char, typename Info>
DWORD pack_as(const std::vector<PrinterView>& printers, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
  auto fill = [&](InfoPacker<Char>& packer) {
    Info* records = packer.template records<Info>(printers.size());
    for (std::size_t i = 0; i < printers.size(); ++i) fill_printer(records[i], packer, printers[i]);
  };
  if (!returned) return pack_info<Char>(buffer, size, needed, fill);
  return pack_enumeration<Char>(buffer, size, needed, returned, printers.size(), fill);
}

}  // namespace

// Of the stored status only PAUSED is kept. Each queued job adds one to the count, and a job in
// error or printing raises the matching printer status. For example, a paused printer with two
// jobs, one of them printing, gives status PAUSED|PRINTING and jobs 2.
PrinterView view_printer(PrinterRecord record) {
  PrinterView view;
  view.status = record.status & PRINTER_STATUS_PAUSED;
  for (const auto& job : list_jobs(record.name)) {
    ++view.jobs;
    if (job.status & JOB_STATUS_ERROR) view.status |= PRINTER_STATUS_ERROR;
    if (job.status & JOB_STATUS_PRINTING) view.status |= PRINTER_STATUS_PRINTING;
  }
  // This must come before the move below, which would leave record.name empty.
  view.devmode = stored_devmode(record.name);
  view.record = std::move(record);
  return view;
}

template <typename Char>
DWORD pack_printers(DWORD level, const std::vector<PrinterView>& printers, LPBYTE buffer, DWORD size, LPDWORD needed,
                    LPDWORD returned) {
  using T = InfoTypes<Char>;
  // Any other level, such as 3, returns ERROR_INVALID_LEVEL before the buffer is touched.
  switch (level) {
    case 1:
      return pack_as<Char, typename T::PrinterInfo1>(printers, buffer, size, needed, returned);
    case 2:
      return pack_as<Char, typename T::PrinterInfo2>(printers, buffer, size, needed, returned);
    case 4:
      return pack_as<Char, typename T::PrinterInfo4>(printers, buffer, size, needed, returned);
    case 5:
      return pack_as<Char, typename T::PrinterInfo5>(printers, buffer, size, needed, returned);
    default:
      return ERROR_INVALID_LEVEL;
  }
}

// The header only declares the template, so both character types are instantiated here for the A
// and W callers.
template DWORD pack_printers<char>(DWORD, const std::vector<PrinterView>&, LPBYTE, DWORD, LPDWORD, LPDWORD);
template DWORD pack_printers<WCHAR>(DWORD, const std::vector<PrinterView>&, LPBYTE, DWORD, LPDWORD, LPDWORD);

}  // namespace vwin::spooler
