// vwin prnmngr: lists, adds, deletes printers and sets the default one, with the switches of the
// platform's prnmngr script.
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

using namespace spool;

// Usage text: add needs a printer, a driver and a port, with an optional print processor.
constexpr const char* kUsage =
    "vwin prnmngr -l | -a -p PRINTER -m DRIVER -r PORT [-P PROCESSOR] | -d -p PRINTER | -x | -g | -t -p PRINTER";

// Returns the first flag found, in the order paused, error, printing, so a printer that is both
// paused and printing shows "Paused". Any other status shows "Idle".
std::string status_text(DWORD status) {
  if (status & PRINTER_STATUS_PAUSED) return "Paused";
  if (status & PRINTER_STATUS_ERROR) return "Error";
  if (status & PRINTER_STATUS_PRINTING) return "Printing";
  return "Idle";
}

// Level 2 gives the full record for each local printer. storage holds the strings those records
// point into.
bool local_printers(std::vector<BYTE>& storage, std::vector<PRINTER_INFO_2W>& printers) {
  return enumerate<PRINTER_INFO_2W>(
      [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, needed, returned);
      },
      storage, printers);
}

int list() {
  std::vector<BYTE> storage;
  std::vector<PRINTER_INFO_2W> printers;
  if (!local_printers(storage, printers)) return fail("EnumPrinters", GetLastError());
  for (const auto& p : printers) {
    std::cout << "Server name\nPrinter name " << narrow(p.pPrinterName) << "\nShare name " << narrow(p.pShareName)
              << "\nDriver name " << narrow(p.pDriverName) << "\nPort name " << narrow(p.pPortName) << "\nComment "
              << narrow(p.pComment) << "\nLocation " << narrow(p.pLocation) << "\nPrint processor "
              << narrow(p.pPrintProcessor) << "\nData type " << narrow(p.pDatatype) << "\nParameters "
              << narrow(p.pParameters) << "\nAttributes " << p.Attributes << "\nPriority " << p.Priority
              << "\nDefault priority " << p.DefaultPriority << "\nStatus " << status_text(p.Status) << "\nJobs "
              << p.cJobs << "\n\n";
  }
  // The total is also printed, as 0, when there are no printers.
  std::cout << "Number of local printers and connections enumerated " << printers.size() << "\n";
  return 0;
}

int add(const Switches& s) {
  auto name = s.value("-p"), driver = s.value("-m"), port = s.value("-r");
  if (!name || !driver || !port) return usage(kUsage);
  // The print processor defaults to winprint when -P is not given.
  const std::u16string printer = wide(*name), driver_name = wide(*driver), port_name = wide(*port),
                       processor = wide(s.value("-P").value_or("winprint"));
  // The fields not set below stay zero or null from info{}, such as the share name, comment and
  // datatype.
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<WCHAR*>(printer.c_str());
  info.pDriverName = const_cast<WCHAR*>(driver_name.c_str());
  info.pPortName = const_cast<WCHAR*>(port_name.c_str());
  info.pPrintProcessor = const_cast<WCHAR*>(processor.c_str());
  HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!handle) return fail("AddPrinter " + *name, GetLastError());
  // AddPrinterW returns an open handle to the new printer; it is closed at once because nothing
  // more is done with it.
  ClosePrinter(handle);
  std::cout << "Added printer " << *name << "\n";
  return 0;
}

int remove(const std::string& name) {
  const std::u16string printer = wide(name);
  // PRINTER_ALL_ACCESS is requested because DeletePrinter needs the handle opened with delete
  // rights.
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<WCHAR*>(printer.c_str()), &handle, &all))
    return fail("OpenPrinter " + name, GetLastError());
  const BOOL deleted = DeletePrinter(handle);
  // The error is read before ClosePrinter, which could overwrite it.
  const DWORD error = GetLastError();
  ClosePrinter(handle);
  if (!deleted) return fail("DeletePrinter " + name, error);
  std::cout << "Deleted printer " << name << "\n";
  return 0;
}

int remove_all() {
  std::vector<BYTE> storage;
  std::vector<PRINTER_INFO_2W> printers;
  if (!local_printers(storage, printers)) return fail("EnumPrinters", GetLastError());
  int result = 0;
  // Every printer is attempted even after a failure. The results are ORed, so the command returns
  // nonzero if any deletion did.
  for (const auto& p : printers) result |= remove(narrow(p.pPrinterName));
  return result;
}

int show_default() {
  WCHAR name[256];
  // size counts characters, not bytes. A default printer name longer than the buffer makes the
  // call fail and report its error.
  DWORD size = 256;
  if (!GetDefaultPrinterW(name, &size)) return fail("GetDefaultPrinter", GetLastError());
  std::cout << "The default printer is " << narrow(name) << "\n";
  return 0;
}

int set_default(const std::string& name) {
  if (!SetDefaultPrinterW(wide(name).c_str())) return fail("SetDefaultPrinter " + name, GetLastError());
  std::cout << "The default printer is now " << name << "\n";
  return 0;
}

int prnmngr(Context& context) {
  // -s is accepted but never read. -P is read only by add.
  const Switches s(context.args, {"-p", "-m", "-r", "-P", "-s"});
  if (!s.ok()) return usage(kUsage);
  if (s.has("-l")) return list();
  if (s.has("-a")) return add(s);
  // The modes are checked in the order -l, -a, -d, -x, -g, -t. -d and -t need -p, and anything
  // else shows the usage text.
  if (s.has("-d") && s.value("-p")) return remove(*s.value("-p"));
  if (s.has("-x")) return remove_all();
  if (s.has("-g")) return show_default();
  if (s.has("-t") && s.value("-p")) return set_default(*s.value("-p"));
  return usage(kUsage);
}

}  // namespace

VWIN_COMMAND({"prnmngr", "-l | -a -p PRINTER -m DRIVER -r PORT | -d -p PRINTER | -x | -g | -t -p PRINTER  printers",
              prnmngr, true});

}  // namespace vwin::cli
