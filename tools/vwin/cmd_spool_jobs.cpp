// vwin prnjobs: lists, pauses, resumes and cancels jobs, with the switches of the platform's prnjobs
// script; vwin print: sends a file to a printer as a raw job, as print.exe /D: does.
#include <cstdio>
#include <iostream>

#include "base/read_file.h"
#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

using namespace spool;

// Usage text: -l may take a printer, while pause (-z), resume (-m) and cancel (-x) each need both
// -p and -j.
constexpr const char* kUsage = "vwin prnjobs -l [-p PRINTER] | -z | -m | -x -p PRINTER -j JOB";

// Returns the first flag found, checked in a fixed order, so a job that is both spooling and
// paused shows "Spooling". A status with none of these bits shows "Waiting".
std::string job_status(DWORD status) {
  if (status & JOB_STATUS_SPOOLING) return "Spooling";
  if (status & JOB_STATUS_PRINTING) return "Printing";
  if (status & JOB_STATUS_PAUSED) return "Paused";
  if (status & JOB_STATUS_ERROR) return "Error";
  if (status & JOB_STATUS_PRINTED) return "Printed";
  return "Waiting";
}

// Lists the jobs of one printer and adds their number to count, which is shared across all
// printers listed.
int list_printer(const std::u16string& printer, std::size_t& count) {
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<WCHAR*>(printer.c_str()), &handle, nullptr))
    return fail("OpenPrinter " + narrow(printer.c_str()), GetLastError());
  std::vector<BYTE> storage;
  std::vector<JOB_INFO_1W> jobs;
  const bool listed = enumerate<JOB_INFO_1W>(
      [&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
        // Starts at the first job and asks for up to 0xFFFFFFFF jobs, which takes every job in the
        // queue.
        return EnumJobsW(handle, 0, 0xFFFFFFFF, 1, buffer, size, needed, returned);
      },
      storage, jobs);
  // The error is read before ClosePrinter, which could overwrite it.
  const DWORD error = GetLastError();
  ClosePrinter(handle);
  if (!listed) return fail("EnumJobs", error);
  for (const auto& job : jobs) {
    // Submitted is in UTC. The formatted text, such as "2000-01-02 03:04:05 UTC", is 23
    // characters, so the 40-byte buffer is enough.
    char submitted[40];
    std::snprintf(submitted, sizeof submitted, "%04u-%02u-%02u %02u:%02u:%02u UTC", job.Submitted.wYear,
                  job.Submitted.wMonth, job.Submitted.wDay, job.Submitted.wHour, job.Submitted.wMinute,
                  job.Submitted.wSecond);
    // The printer's own status text is added in parentheses only when pStatus is not null.
    std::cout << "Job id " << job.JobId << "\nPrinter " << narrow(job.pPrinterName) << "\nDocument "
              << narrow(job.pDocument) << "\nData type " << narrow(job.pDatatype) << "\nUser name "
              << narrow(job.pUserName) << "\nPosition " << job.Position << "\nTotal pages " << job.TotalPages
              << "\nStatus " << job_status(job.Status) << (job.pStatus ? " (" + narrow(job.pStatus) + ")" : "")
              << "\nTime submitted " << submitted << "\n\n";
  }
  count += jobs.size();
  return 0;
}

// Lists the named printer, or every local printer when none is given. The first printer that fails
// stops the listing, and then no total is printed.
int list(const std::optional<std::string>& printer) {
  std::vector<std::u16string> printers;
  if (printer) {
    printers.push_back(wide(*printer));
  } else {
    std::vector<BYTE> storage;
    std::vector<PRINTER_INFO_4W> all;
    if (!enumerate<PRINTER_INFO_4W>(
            [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
              // Level 4 is enough here because only the printer names are used.
              return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer, size, needed, returned);
            },
            storage, all))
      return fail("EnumPrinters", GetLastError());
    // The names are copied out here because storage, which holds the strings, goes out of scope at
    // the end of this block.
    for (const auto& p : all) printers.emplace_back(p.pPrinterName);
  }
  std::size_t count = 0;
  for (const auto& name : printers)
    if (int result = list_printer(name, count)) return result;
  std::cout << "Number of print jobs enumerated " << count << "\n";
  return 0;
}

int control(const std::string& printer, const std::string& job, DWORD command, const char* done) {
  // Job ids are accepted from 1 to the DWORD maximum, so 0 and negative numbers are refused.
  const auto id = parse_number(job, 1, 0xFFFFFFFFul);
  if (!id) return refuse_value("-j", job, "a job id");
  const std::u16string name = wide(printer);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<WCHAR*>(name.c_str()), &handle, nullptr))
    return fail("OpenPrinter " + printer, GetLastError());
  // Level 0 with no info structure makes SetJob only carry out the command: pause, resume or
  // cancel.
  const BOOL changed = SetJobW(handle, static_cast<DWORD>(*id), 0, nullptr, command);
  // The error is read before ClosePrinter, which could overwrite it.
  const DWORD error = GetLastError();
  ClosePrinter(handle);
  if (!changed) return fail("SetJob " + job, error);
  std::cout << done << " job " << job << " of printer " << printer << "\n";
  return 0;
}

int prnjobs(Context& context) {
  // -s is accepted but never read.
  const Switches s(context.args, {"-p", "-j", "-s"});
  if (!s.ok()) return usage(kUsage);
  if (s.has("-l")) return list(s.value("-p"));
  auto printer = s.value("-p");
  auto job = s.value("-j");
  // -p and -j are checked before the mode switches, so "-z -p P" without -j shows the usage text.
  if (!printer || !job) return usage(kUsage);
  if (s.has("-z")) return control(*printer, *job, JOB_CONTROL_PAUSE, "Paused");
  if (s.has("-m")) return control(*printer, *job, JOB_CONTROL_RESUME, "Resumed");
  if (s.has("-x")) return control(*printer, *job, JOB_CONTROL_CANCEL, "Cancelled");
  return usage(kUsage);
}

// print /D:PRINTER FILE: the file's bytes as one raw job.
int print(Context& context) {
  std::string printer, file;
  // An argument longer than three characters that starts with /D: or /d: sets the printer. Every
  // other argument becomes the file, and the last one wins, so a bare "/D:" is taken as the file.
  for (const auto& arg : context.args) {
    if (arg.size() > 3 && (arg.compare(0, 3, "/D:") == 0 || arg.compare(0, 3, "/d:") == 0))
      printer = arg.substr(3);
    else
      file = arg;
  }
  if (printer.empty() || file.empty()) return usage("vwin print /D:PRINTER FILE");
  std::string bytes;
  // The file is read whole before the printer is opened. A read error gives exit code 2 without
  // going through fail.
  if (const int error = read_whole_file(file, bytes); error != 0) {
    std::cerr << "vwin: print: cannot read " << file << ": " << read_error_text(error) << "\n";
    return 2;
  }
  const std::u16string name = wide(printer), document = wide(file);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<WCHAR*>(name.c_str()), &handle, nullptr))
    return fail("OpenPrinter " + printer, GetLastError());
  // The document is named after the file path. There is no output file, and the datatype RAW
  // passes the bytes to the port without processing.
  DOC_INFO_1W info{const_cast<WCHAR*>(document.c_str()), nullptr, const_cast<WCHAR*>(u"RAW")};
  DWORD written = 0;
  // StartDocPrinterW returns the new job id, or 0 on failure.
  const DWORD job = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info));
  // The && chain stops at the first call that fails, so the GetLastError on the next line belongs
  // to that call.
  const bool sent = job && StartPagePrinter(handle) &&
                    WritePrinter(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written) &&
                    EndPagePrinter(handle) && EndDocPrinter(handle);
  const DWORD error = GetLastError();
  ClosePrinter(handle);
  if (!sent) return fail("printing " + file, error);
  std::cout << file << " is printing as job " << job << " (" << written << " bytes)\n";
  return 0;
}

}  // namespace

VWIN_COMMAND({"prnjobs", "-l [-p PRINTER] | -z | -m | -x -p PRINTER -j JOB  list, pause, resume, cancel jobs", prnjobs,
              true});
VWIN_COMMAND({"print", "/D:PRINTER FILE  send a file to a printer as a raw job", print, true});

}  // namespace vwin::cli
