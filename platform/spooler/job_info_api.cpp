// EnumJobs and SetJob, A and W.
#include <algorithm>

#include "base/base.h"
#include "spooler/info_packer.h"
#include "spooler/info_types.h"
#include "spooler/jobs.h"
#include "spooler/print_queue.h"
#include "spooler/printer_handles.h"
#include "spooler/spooler_call.h"
#include "winbase.h"

namespace vwin::spooler {
namespace {

// Why the last delivery failed, as the system's message for the error ("The semaphore timeout period
// has expired."); the job's status text while it is in error.
std::u16string delivery_failure_text(DWORD error) {
  // FormatMessageW returns 0 when the system has no text for the code, and the string below is
  // then empty, so the status reads as "Error " followed by the decimal code.
  WCHAR text[256] = {};
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 256, nullptr);
  // The system's messages end in CR LF, which the loop strips so that the status text is a single
  // line.
  std::u16string reason(text, length);
  while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u'\r')) reason.pop_back();
  return reason.empty() ? u"Error " + to_utf16(std::to_string(error)) : reason;
}

// Shared by EnumJobsA and EnumJobsW; `Char` picks the ANSI or wide JOB_INFO_1 layout and how the
// packer writes strings.
template <typename Char>
DWORD enum_jobs(HANDLE handle, DWORD first, DWORD count, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                LPDWORD returned) {
  using Info = typename InfoTypes<Char>::JobInfo1;
  std::shared_ptr<PrinterHandle> printer;
  if (DWORD error = printer_handle(handle, printer); error != ERROR_SUCCESS) return error;
  // The handle is checked before the level, so a bad handle is reported even when the level is
  // also wrong.
  if (level != 1) return ERROR_INVALID_LEVEL;
  const auto queue = list_jobs(printer->name());
  // Clamps the window to the queue; with 5 jobs, FirstJob 3 and NoJobs 10, begin is 3 and end is 3
  // + min(10, 2) = 5, so two records come back; a FirstJob past the end gives none.
  const std::size_t begin = std::min<std::size_t>(first, queue.size());
  const std::size_t end = begin + std::min<std::size_t>(count, queue.size() - begin);
  return pack_enumeration<Char>(buffer, size, needed, returned, end - begin, [&](InfoPacker<Char>& packer) {
    // The records array is laid out first, and each text call then places its string in the
    // buffer's remaining space.
    Info* records = packer.template records<Info>(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
      const JobRecord& job = queue[i];
      Info& out = records[i - begin];
      out.JobId = job.id;
      out.pPrinterName = packer.text(job.printer);
      out.pUserName = packer.text(job.user);
      out.pDocument = packer.text(job.document);
      out.pDatatype = packer.text(job.datatype);
      out.Status = job.status;
      // pStatus is set only for a job in error that has a recorded failure code; otherwise it
      // stays as the packer laid it out.
      if ((job.status & JOB_STATUS_ERROR) && job.last_error != ERROR_SUCCESS)
        out.pStatus = packer.text(delivery_failure_text(job.last_error));
      out.Priority = job.priority;
      // Positions are 1-based within the whole queue, not within the returned window, so the job
      // at index 3 reports Position 4.
      out.Position = static_cast<DWORD>(i + 1);
      out.TotalPages = job.pages;
      out.Submitted = job.submitted;
    }
  });
}

// Changes the job; `run` tells whether the queue may move on afterwards.
DWORD control_job(HANDLE handle, DWORD id, DWORD level, DWORD command, std::u16string& run) {
  std::shared_ptr<PrinterHandle> printer;
  if (DWORD error = printer_handle(handle, printer); error != ERROR_SUCCESS) return error;
  // Only level 0, a bare command, is handled, so the info buffer of SetJob is never read.
  if (level != 0) return ERROR_INVALID_LEVEL;
  auto job = load_job(id);
  // A job that belongs to another printer is treated like a missing one, so a handle can only
  // control jobs on its own printer.
  if (!job || !iequals(job->printer, printer->name())) return ERROR_INVALID_PARAMETER;
  switch (command) {
    case JOB_CONTROL_CANCEL:
    case JOB_CONTROL_DELETE:
      // A cancelled or deleted job loses both its files and leaves `run` empty, so set_job starts
      // no queue run.
      delete_job(id);
      return ERROR_SUCCESS;
    case JOB_CONTROL_PAUSE:
      job->status |= JOB_STATUS_PAUSED;
      break;
    case JOB_CONTROL_RESUME:
      job->status &= ~JOB_STATUS_PAUSED;
      break;
    case JOB_CONTROL_RESTART:
      // Restart clears the error and printed flags so that the job is eligible for delivery again.
      job->status &= ~(JOB_STATUS_ERROR | JOB_STATUS_PRINTED);
      break;
    default:
      return ERROR_INVALID_PARAMETER;
  }
  // `run` is set only on the paths that go on to save the job; if save_job fails, set_job sees a
  // false result and the queue is not run either.
  run = job->printer;
  return save_job(*job);
}

BOOL set_job(HANDLE handle, DWORD id, DWORD level, DWORD command) {
  std::u16string printer;
  // `printer` is filled inside the call, and the queue is run only after run_call has returned,
  // and only when the change succeeded.
  const BOOL done = run_call([&] { return control_job(handle, id, level, command, printer); });
  if (done && !printer.empty()) run_queue(printer);
  return done;
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

BOOL WINAPI EnumJobsA(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                      LPDWORD pcbNeeded, LPDWORD pcReturned) {
  // The ANSI entry point packs JOB_INFO_1A records with char strings; the job data is the same as
  // for EnumJobsW.
  return run_call(
      [&] { return enum_jobs<char>(hPrinter, FirstJob, NoJobs, Level, pJob, cbBuf, pcbNeeded, pcReturned); });
}

BOOL WINAPI EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                      LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return run_call(
      [&] { return enum_jobs<WCHAR>(hPrinter, FirstJob, NoJobs, Level, pJob, cbBuf, pcbNeeded, pcReturned); });
}

// The A and W forms share one path, because a level 0 command carries no strings to convert.
BOOL WINAPI SetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE, DWORD Command) {
  return set_job(hPrinter, JobId, Level, Command);
}

BOOL WINAPI SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE, DWORD Command) {
  return set_job(hPrinter, JobId, Level, Command);
}

}  // extern "C"
