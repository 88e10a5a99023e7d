/*
 * Deletes one of the maker's printer queues and then what it leaves behind. RemovePrinter opens
 * the queue, reads its level-2 record and cleans INF files for USB ports. It refuses a queue with
 * jobs, then deletes the queue and calls back so the list drops it. It restarts the spooler,
 * deletes the driver and finally deletes a network port that no other printer uses. Server, port
 * and driver are copied out as strings before the queue is closed.
 */
#include "printer_removal.h"

#include "errhandlingapi.h"
#include "inf_cleanup.h"
#include "printer_info.h"
#include "spooler_restart.h"
#include "system_records.h"
#include "uninstall_texts.h"
#include "winerror.h"
#include "winspool.h"

namespace {

constexpr char kSetupPrinterRecords[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\";

void DeleteDriver(const std::string& server, const std::string& driver, const RemovalContext& context) {
  LPSTR serverName = server.empty() ? nullptr : const_cast<LPSTR>(server.c_str());
  LPSTR driverName = const_cast<LPSTR>(driver.c_str());
  // When the context supplies the extended delete it is called with DPD_DELETE_UNUSED_FILES;
  // otherwise the plain driver delete runs.
  const BOOL deleted = context.deleteDriverEx
                           ? context.deleteDriverEx(serverName, nullptr, driverName, DPD_DELETE_UNUSED_FILES, 0)
                           : ::DeletePrinterDriverA(serverName, nullptr, driverName);
  // The error is read at once, before any logging.
  const DWORD error = deleted ? ERROR_SUCCESS : ::GetLastError();
  if (deleted) {
    context.log(MessageText("IDS_DRV_SUCCESS"));
  } else if (error == ERROR_PRINTER_DRIVER_IN_USE) {
    context.log(MessageText("IDS_ERR_DRVUSING"));
  } else {
    // Other failures append the error number, for example "    er=5".
    context.log(MessageText("IDS_ERR_DRVDEL") + "    er=" + std::to_string(error));
  }
  Wait(100);
}

}  // namespace

bool IsPortInUse(const std::string& port) {
  DWORD needed = 0, count = 0;
  ::EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  if (!::EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) count = 0;
  std::string joined;
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  // Joins each port followed by '@'. For example, ports "KVIP_1" and "USB001" give
  // "KVIP_1@USB001@", and a match anywhere in that text counts as in use.
  for (DWORD i = 0; i < count; ++i) joined += Field(printers[i].pPortName) + '@';
  return joined.find(port) != std::string::npos;
}

PrinterRemoval RemovePrinter(const std::string& name, const RemovalContext& context,
                             const std::function<void()>& removed) {
  OpenedPrinter printer(name);
  if (!printer.IsOpen()) {
    context.log(MessageWithName("IDS_ERR_OPENPRN", name));
    return PrinterRemoval::EndWalk;
  }
  context.log(MessageWithName("IDS_DELETING2", name));
  const OpenedPrinter::Read read = printer.ReadInfo();
  if (read != OpenedPrinter::Read::Ok) {
    context.log(MessageText(read == OpenedPrinter::Read::NoMemory ? "IDS_ERR_ALLOC" : "IDS_ERR_GETPRNINFO"));
    Wait(100);
    return PrinterRemoval::EndWalk;
  }
  const std::string server = Field(printer.Info().pServerName);
  const std::string port = Field(printer.Info().pPortName);
  const std::string driver = Field(printer.Info().pDriverName);
  // A queue whose port contains "USB00" gets INF cleanup before the job check. The walk ends only
  // when the Windows folder cannot be read.
  if (port.find("USB00") != std::string::npos && !RemoveMakerInfFiles(name, context.ini))
    return PrinterRemoval::EndWalk;
  if (printer.Info().cJobs > 0) {
    context.log(MessageWithName("IDS_ERR_HAVEJOB1", name));
    Wait(100);
    return PrinterRemoval::EndWalk;
  }
  if (!::DeletePrinter(printer.Handle())) {
    context.log(MessageText("IDS_ERR_DELPRINTER"));
    Wait(100);
    return PrinterRemoval::NotRemoved;
  }
  Wait(100);
  context.log(MessageWithName("IDS_SUCCESS", name));
  // Closed before the record key is deleted and the spooler is restarted, so no handle is held
  // across the restart.
  printer.Close();
  // The setup program's spool-folder record of the printer (on XP and 2003) would outlive the queue.
  DeleteMachineLeafKey(kSetupPrinterRecords + name, context.host64);
  removed();
  RestartSpoolerAfterRemoval();
  Wait(1000);
  context.log(MessageWithName("IDS_DRVDELETING", name));
  DeleteDriver(server, driver, context);
  Wait(1000);
  // Only ports containing "KVIP_" are deleted, and only when no local printer's port list still
  // contains the name.
  if (port.find("KVIP_") != std::string::npos && !IsPortInUse(port))
    ::DeletePortA(nullptr, nullptr, const_cast<LPSTR>(port.c_str()));
  return PrinterRemoval::Removed;
}
