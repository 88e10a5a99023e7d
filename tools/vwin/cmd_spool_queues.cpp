// vwin prnqctl: pauses, resumes and purges a printer's queue, with the switches of the platform's
// prnqctl script.
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

using namespace spool;

constexpr const char* kUsage = "vwin prnqctl -z | -m | -x -p PRINTER";

// Opens the printer with full access, which pause, resume and purge need, applies one control
// command, and closes the handle on both paths before reporting.
int control(const std::string& name, DWORD command, const char* done) {
  const std::u16string printer = wide(name);
  PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<WCHAR*>(printer.c_str()), &handle, &administer))
    return fail("OpenPrinter " + name, GetLastError());
  // Level 0 with no buffer changes nothing but the queue's state, by `command`.
  const BOOL changed = SetPrinterW(handle, 0, nullptr, command);
  // Read before ClosePrinter, which may set its own last error.
  const DWORD error = GetLastError();
  ClosePrinter(handle);
  if (!changed) return fail("SetPrinter " + name, error);
  std::cout << done << " printer " << name << "\n";
  return 0;
}

int prnqctl(Context& context) {
  const Switches s(context.args, {"-p", "-s"});
  auto printer = s.value("-p");
  // -p is required whichever action is asked for; of -z, -m and -x, the first in this order wins.
  if (!s.ok() || !printer) return usage(kUsage);
  if (s.has("-z")) return control(*printer, PRINTER_CONTROL_PAUSE, "Paused");
  if (s.has("-m")) return control(*printer, PRINTER_CONTROL_RESUME, "Resumed");
  if (s.has("-x")) return control(*printer, PRINTER_CONTROL_PURGE, "Purged");
  return usage(kUsage);
}

}  // namespace

VWIN_COMMAND({"prnqctl", "-z | -m | -x -p PRINTER  pause, resume or purge a printer's queue", prnqctl, true});

}  // namespace vwin::cli
