// The raw job over the spooler's document, page and write calls.
#include "printing/raw_job.h"

namespace {

// Aggregate initialisation fills the fields by position, so this order must match the field order
// of SpoolerCalls.
constexpr SpoolerCalls kSystemSpooler = {StartDocPrinterW, StartPagePrinter, WritePrinter,
                                         EndPagePrinter,   EndDocPrinter,    AbortPrinter};

}  // namespace

const SpoolerCalls& SystemSpooler() {
  return kSystemSpooler;
}

// Only a job that is still printing is ended; a finished or never-started job makes no spooler
// call.
RawJob::~RawJob() {
  if (state_ == State::printing) endPageAndDocument();
}

bool RawJob::begin(HANDLE printer, const WCHAR* jobName) {
  if (state_ != State::notStarted) return false;
  // Marked finished before any spooler call, so a failed start leaves the object refusing every
  // later call, and a second begin returns false.
  state_ = State::finished;
  DOC_INFO_1W document{};
  document.pDocName = const_cast<WCHAR*>(jobName);
  document.pOutputFile = nullptr;
  document.pDatatype = const_cast<WCHAR*>(u"RAW");
  if (spooler_.startDocPrinter(printer, 1, reinterpret_cast<LPBYTE>(&document)) == 0) return false;
  // A refused page still closes the document opened just before.
  if (!spooler_.startPagePrinter(printer)) {
    spooler_.endDocPrinter(printer);
    return false;
  }
  printer_ = printer;
  state_ = State::printing;
  return true;
}

bool RawJob::write(const void* bytes, DWORD count, DWORD* written) {
  if (written) *written = 0;
  if (state_ != State::printing) return false;
  DWORD done = 0;
  if (!spooler_.writePrinter(printer_, const_cast<void*>(bytes), count, &done)) {
    // Either branch leaves the state finished, so later writes and end return false.
    if (refused_ == RefusedWrite::abandonsJob)
      abandon();
    else
      endPageAndDocument();
    return false;
  }
  if (written) *written = done;
  return true;
}

bool RawJob::end() {
  if (state_ != State::printing) return false;
  // Finished first, so the destructor does not end the page and document a second time.
  state_ = State::finished;
  if (!spooler_.endPagePrinter(printer_)) {
    spooler_.endDocPrinter(printer_);
    return false;
  }
  return spooler_.endDocPrinter(printer_) != FALSE;
}

void RawJob::abandon() {
  if (state_ != State::printing) return;
  state_ = State::finished;
  spooler_.abortPrinter(printer_);
}

void RawJob::endPageAndDocument() {
  state_ = State::finished;
  spooler_.endPagePrinter(printer_);
  spooler_.endDocPrinter(printer_);
}

bool SendRawJob(HANDLE printer, const WCHAR* jobName, std::initializer_list<std::span<const BYTE>> blocks,
                const SpoolerCalls& spooler) {
  // With the default RefusedWrite::endsJob, a refused block ends the job with the blocks already
  // written, and the loop returns false at once.
  RawJob job(spooler);
  if (!job.begin(printer, jobName)) return false;
  for (const auto block : blocks)
    if (!job.write(block)) return false;
  return job.end();
}
