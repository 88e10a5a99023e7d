// StartDocPrinter, StartPagePrinter, WritePrinter, EndPagePrinter, EndDocPrinter and AbortPrinter: a
// document written through a printer handle is spooled to its job's data file and handed to the queue
// when it ends.
#include <unistd.h>

#include <cerrno>

#include "base/base.h"
#include "machine/machine.h"
#include "spooler/jobs.h"
#include "spooler/print_queue.h"
#include "spooler/printer_handles.h"
#include "spooler/printers.h"
#include "spooler/processors.h"
#include "spooler/spooler_call.h"
#include "spooler/wide_input.h"

namespace vwin::spooler {
namespace {

// The printer handle with the document lock held while the call works on its document.
struct DocumentAccess {
  // The handle is declared before the lock, so it is destroyed after it. The mutex inside the
  // handle therefore outlives the unlock.
  std::shared_ptr<PrinterHandle> handle;
  std::unique_lock<std::mutex> lock;
};

DWORD access_document(HANDLE handle, DocumentAccess& access, bool needs_document = true) {
  if (DWORD error = printer_handle(handle, access.handle); error != ERROR_SUCCESS) return error;
  // The lock is taken before the document is checked, so the check and the work that follows see
  // the same document state.
  access.lock = std::unique_lock(access.handle->document_lock);
  // StartDocPrinter passes needs_document as false because it requires that no document is open.
  if (needs_document && !access.handle->document) return ERROR_SPL_NO_STARTDOC;
  return ERROR_SUCCESS;
}

// The document's output file as a Linux path, resolved in the caller's view of the file system.
DWORD output_file_of(const WCHAR* name, std::string& out) {
  // A null or empty name means no output file, and out is left empty.
  if (!name || !*name) return ERROR_SUCCESS;
  auto full = full_path(wview(name));
  auto host = full ? host_path(*full) : std::nullopt;
  if (!host) return ERROR_INVALID_NAME;
  out = host->string();
  return ERROR_SUCCESS;
}

DWORD start_document(HANDLE handle, DWORD level, const DOC_INFO_1W* info, DWORD& job_id) {
  DocumentAccess access;
  if (DWORD error = access_document(handle, access, false); error != ERROR_SUCCESS) return error;
  if (level != 1) return ERROR_INVALID_LEVEL;
  if (!info) return ERROR_INVALID_PARAMETER;
  // Checked under the document lock, so a second StartDocPrinter on the same handle fails while
  // one document is open.
  if (access.handle->document) return ERROR_INVALID_PRINTER_STATE;
  if (!access.handle->granted(PRINTER_ACCESS_USE)) return ERROR_ACCESS_DENIED;
  auto printer = find_printer(access.handle->name());
  if (!printer) return ERROR_PRINTER_DELETED;
  JobRecord job;
  job.printer = printer->name;
  job.document = text_of(info->pDocName);
  // The datatype is the document's if it names one, else the handle's, else the printer's default.
  job.datatype = info->pDatatype && *info->pDatatype  ? text_of(info->pDatatype)
                 : !access.handle->datatype().empty() ? access.handle->datatype()
                                                      : printer->datatype;
  if (!processor_accepts(job.datatype)) return ERROR_INVALID_DATATYPE;
  if (DWORD error = output_file_of(info->pOutputFile, job.output_file); error != ERROR_SUCCESS) return error;
  job.user = to_utf16(machine().config().user);
  job.status = JOB_STATUS_SPOOLING;
  // A printer default priority of 0 falls back to DEF_PRIORITY.
  job.priority = printer->default_priority ? printer->default_priority : DEF_PRIORITY;
  job.owner = static_cast<int>(::getpid());
  OpenDocument document;
  // create_job assigns job.id and opens the data file that WritePrinter writes to. Nothing is
  // attached to the handle unless it succeeds.
  if (DWORD error = create_job(job, document.data); error != ERROR_SUCCESS) return error;
  document.job_id = job.id;
  access.handle->document = std::move(document);
  job_id = job.id;
  return ERROR_SUCCESS;
}

DWORD write_document(HANDLE handle, const void* data, DWORD size, LPDWORD written) {
  DocumentAccess access;
  if (DWORD error = access_document(handle, access); error != ERROR_SUCCESS) return error;
  if (!written) return RPC_X_NULL_REF_POINTER;
  *written = 0;
  if (size > 0 && !data) return ERROR_INVALID_PARAMETER;
  OpenDocument& document = *access.handle->document;
  // The loop retries partial writes and writes interrupted by EINTR. *written is updated after
  // each chunk, so a failure still reports the bytes already written.
  for (DWORD done = 0; done < size;) {
    const ssize_t n = ::write(document.data.get(), static_cast<const char*>(data) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
    done += static_cast<DWORD>(n);
    *written = done;
  }
  // The size grows only after every byte is written. A failed write leaves it unchanged.
  document.size += size;
  return ERROR_SUCCESS;
}

DWORD count_page(HANDLE handle, bool starting) {
  DocumentAccess access;
  if (DWORD error = access_document(handle, access); error != ERROR_SUCCESS) return error;
  // Only the start of a page counts. EndPagePrinter still requires an open document but changes
  // nothing.
  if (starting) ++access.handle->document->pages;
  return ERROR_SUCCESS;
}

// Ends the document: the job is complete and joins its printer's queue.
DWORD end_document(HANDLE handle, std::u16string& printer) {
  DocumentAccess access;
  if (DWORD error = access_document(handle, access); error != ERROR_SUCCESS) return error;
  // The document leaves the handle before the job is loaded, so the handle can start a new
  // document even if saving fails.
  OpenDocument document = std::move(*access.handle->document);
  access.handle->document.reset();
  // The data file is closed before the job is marked complete.
  document.data.reset();
  auto job = load_job(document.job_id);
  if (!job) return ERROR_SUCCESS;  // deleted while it was written
  job->status &= ~JOB_STATUS_SPOOLING;
  job->pages = document.pages;
  job->size = document.size;
  // Clearing the owner and the spooling flag marks the job as no longer being written.
  job->owner = 0;
  printer = job->printer;
  return save_job(*job);
}

DWORD abort_document(HANDLE handle) {
  DocumentAccess access;
  if (DWORD error = access_document(handle, access); error != ERROR_SUCCESS) return error;
  // Like end_document, this detaches and closes the document first, then deletes the job. Any
  // error from the deletion is not reported.
  OpenDocument document = std::move(*access.handle->document);
  access.handle->document.reset();
  document.data.reset();
  delete_job(document.job_id);
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

DWORD WINAPI StartDocPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  WideStrings strings;
  DOC_INFO_1W wide{};
  if (pDocInfo) {
    const auto* ansi = reinterpret_cast<const DOC_INFO_1A*>(pDocInfo);
    // Each ANSI string is converted into strings, which lives until the call returns.
    wide = {strings.add(ansi->pDocName), strings.add(ansi->pOutputFile), strings.add(ansi->pDatatype)};
  }
  DWORD job = 0;
  run_call([&] { return start_document(hPrinter, Level, pDocInfo ? &wide : nullptr, job); });
  // job stays 0 unless start_document succeeds, so 0 signals failure.
  return job;
}

DWORD WINAPI StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  DWORD job = 0;
  run_call([&] { return start_document(hPrinter, Level, reinterpret_cast<const DOC_INFO_1W*>(pDocInfo), job); });
  return job;
}

BOOL WINAPI StartPagePrinter(HANDLE hPrinter) {
  // Runs with Locking::none, unlike the calls that create, end or abort a job. The document lock
  // taken in access_document orders the work on one handle.
  return run_call([&] { return count_page(hPrinter, true); }, Locking::none);
}

BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  return run_call([&] { return write_document(hPrinter, pBuf, cbBuf, pcWritten); }, Locking::none);
}

BOOL WINAPI EndPagePrinter(HANDLE hPrinter) {
  return run_call([&] { return count_page(hPrinter, false); }, Locking::none);
}

BOOL WINAPI EndDocPrinter(HANDLE hPrinter) {
  std::u16string printer;
  // printer stays empty when the job was deleted during writing, so no queue is run for it.
  const BOOL ended = run_call([&] { return end_document(hPrinter, printer); });
  // The queue is run after run_call has returned, and only when a saved job has joined the queue.
  if (ended && !printer.empty()) run_queue(printer);
  return ended;
}

BOOL WINAPI AbortPrinter(HANDLE hPrinter) {
  return run_call([&] { return abort_document(hPrinter); });
}

}  // extern "C"
