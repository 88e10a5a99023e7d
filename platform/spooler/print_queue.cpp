#include "spooler/print_queue.h"

#include <unistd.h>

#include "base/base.h"
#include "spooler/delivery.h"
#include "spooler/spooler_lock.h"
#include "winspool.h"

namespace vwin::spooler {
namespace {

// A job that cannot be delivered is tried this many times in all, the printer's transmission retry
// timeout apart; then it stays in its error state until the queue runs again.
constexpr int kDeliveryAttempts = 3;

struct Claim {
  JobRecord job;
  PrinterRecord printer;
};

bool printing_elsewhere(const JobRecord& job) {
  return (job.status & JOB_STATUS_PRINTING) && owner_alive(job);
}

// Under the lock: the next job to deliver, marked as printing by this process; nullopt when the queue
// is paused, empty, held by a paused job, or busy in another process.
std::optional<Claim> claim_next(std::u16string_view printer_name) {
  auto printer = find_printer(printer_name);
  if (!printer || (printer->status & PRINTER_STATUS_PAUSED)) return std::nullopt;
  for (auto& job : list_jobs(printer->name)) {
    if (job.status & JOB_STATUS_SPOOLING) continue;  // still being written; later jobs may go first
    if (job.status & JOB_STATUS_PRINTED) continue;   // kept after printing
    if (printing_elsewhere(job) || (job.status & JOB_STATUS_PAUSED)) return std::nullopt;
    job.status = (job.status & ~JOB_STATUS_ERROR) | JOB_STATUS_PRINTING;
    job.owner = static_cast<int>(::getpid());
    if (save_job(job) != ERROR_SUCCESS) return std::nullopt;
    return Claim{std::move(job), std::move(*printer)};
  }
  return std::nullopt;
}

// Under the lock: a delivered job leaves the queue (or stays as printed when the printer keeps printed
// jobs); an undelivered one stays with its error. A job deleted meanwhile is left deleted.
bool settle(JobRecord job, const PrinterRecord& printer, DWORD result) {
  if (!load_job(job.id)) return false;
  job.owner = 0;
  job.status &= ~JOB_STATUS_PRINTING;
  if (result != ERROR_SUCCESS) {
    job.status |= JOB_STATUS_ERROR;
    job.last_error = result;
    save_job(job);
    return false;
  }
  if (printer.attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) {
    job.status |= JOB_STATUS_PRINTED;
    job.last_error = 0;
    save_job(job);
  } else {
    delete_job(job.id);
  }
  return true;
}

}  // namespace

void run_queue(std::u16string_view printer) {
  int failures = 0;
  for (;;) {
    std::optional<Claim> claim;
    {
      SpoolerLock lock;
      if (lock.error() != ERROR_SUCCESS) return;
      claim = claim_next(printer);
    }
    if (!claim) return;
    const DWORD result = deliver_job(claim->job, claim->printer);
    const std::uint64_t retry_after = claim->printer.transmission_retry_timeout;
    {
      SpoolerLock lock;
      if (lock.error() != ERROR_SUCCESS) return;
      const bool settled = settle(std::move(claim->job), claim->printer, result);
      if (result == ERROR_SUCCESS) {
        if (!settled) return;
        failures = 0;
        continue;
      }
    }
    // The job waits in its error state, then goes again, while the clock lets the retries pass.
    if (++failures >= kDeliveryAttempts) return;
    clock::sleep_ms(retry_after);
  }
}

}  // namespace vwin::spooler
