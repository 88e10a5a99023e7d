// The direct printing channel: one spooler job of datatype "RAW" holding exactly one page, into which the
// caller writes blocks of bytes in order. It works on the printer handle the host gave the sheet and never
// opens or closes a printer. Every refusal of the spooler ends the job; nothing is retried, nothing is read
// back and no message is shown.
#pragma once

#include <initializer_list>
#include <span>

#include "windef.h"
#include "winspool.h"

// Job names of the pages that print directly.
inline constexpr const WCHAR* kSelfTestJobName = u"SELFTEST";  // self-test, also the clearing of the logos
inline constexpr const WCHAR* kBarcodeJobName = u"Barcode";    // 1D Code test print
inline constexpr const WCHAR* k2DCodeJobName = u"2Dcode";      // 2D Code test print
inline constexpr const WCHAR* kLogoJobName = u"LOGO";          // logo download
inline constexpr const WCHAR* kFirmwareJobName = u"FIRMWARE";  // file download

// The spooler calls a raw job is made of. The system's spooler stands behind every job unless the caller
// binds another sink that keeps the same promises.
struct SpoolerCalls {
  DWORD(WINAPI* startDocPrinter)(HANDLE printer, DWORD level, LPBYTE docInfo);
  BOOL(WINAPI* startPagePrinter)(HANDLE printer);
  BOOL(WINAPI* writePrinter)(HANDLE printer, LPVOID bytes, DWORD count, LPDWORD written);
  BOOL(WINAPI* endPagePrinter)(HANDLE printer);
  BOOL(WINAPI* endDocPrinter)(HANDLE printer);
  BOOL(WINAPI* abortPrinter)(HANDLE printer);
};
const SpoolerCalls& SystemSpooler();

// What a refused write does to the job: end it, so the bytes written before reach the printer (test
// prints), or abandon it, so that nothing of it reaches the printer (downloads, which a printer must never
// receive in part).
enum class RefusedWrite { endsJob, abandonsJob };

// One raw job, used on the page's thread: begin, one or more writes, end. After any failure the job is
// finished and every further call returns false without reaching the spooler. A job still open when the
// object goes away is ended, so the host's handle never keeps a half-written document.
class RawJob {
 public:
  explicit RawJob(const SpoolerCalls& spooler = SystemSpooler(), RefusedWrite refused = RefusedWrite::endsJob)
      : spooler_(spooler), refused_(refused) {}
  ~RawJob();
  RawJob(const RawJob&) = delete;
  RawJob& operator=(const RawJob&) = delete;

  // Starts the document (level 1: the job name, no output file, datatype "RAW") and its page. A refused
  // page ends the document. False when the job did not start.
  bool begin(HANDLE printer, const WCHAR* jobName);
  // Writes one block. A refused block ends the page and the document, or abandons the job (RefusedWrite).
  // `written`, when given, receives the count the spooler wrote (0 when nothing was written).
  bool write(const void* bytes, DWORD count, DWORD* written = nullptr);
  bool write(std::span<const BYTE> bytes) { return write(bytes.data(), static_cast<DWORD>(bytes.size())); }
  // Ends the page, then the document; a refused page still ends the document and gives false.
  bool end();
  // Deletes the open job from the spooler: nothing of it reaches the printer.
  void abandon();

 private:
  enum class State { notStarted, printing, finished };

  void endPageAndDocument();

  const SpoolerCalls& spooler_;
  RefusedWrite refused_;
  HANDLE printer_ = nullptr;
  State state_ = State::notStarted;
};

// The whole channel sequence: one job named `jobName` holding `blocks` in order. True when every block was
// written and the job ended.
bool SendRawJob(HANDLE printer, const WCHAR* jobName, std::initializer_list<std::span<const BYTE>> blocks,
                const SpoolerCalls& spooler = SystemSpooler());
