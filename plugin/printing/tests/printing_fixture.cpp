/*
 * Provides a spooler binding whose six call functions reach the live RecordingSpooler through the
 * global g_active. Each function records the call through refuses() and either forwards to the
 * system spooler or fails with ERROR_WRITE_FAULT. calls() hands the table of these functions to
 * the code under test, so a RecordingSpooler must outlive every call made through that table.
 * PrintingTest points LPT1: at its loopback listener, adds and opens the printer, and offers
 * probes for queued jobs and an open document.
 */
#include "printing_fixture.h"

#include <filesystem>
#include <fstream>

#include "core/tests/sheet_fixture.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winerror.h"

namespace {

// The only link from the static call functions to their recorder. Each constructor overwrites it
// and each destructor clears it, so only the newest spooler records.
RecordingSpooler* g_active = nullptr;

}  // namespace

struct RecordingSpoolerCalls {
  static DWORD WINAPI StartDoc(HANDLE printer, DWORD level, LPBYTE docInfo) {
    const auto* info = reinterpret_cast<const DOC_INFO_1W*>(docInfo);
    // Name and datatype are stored before the refusal check, so a refused startDoc still records
    // them; a null pointer stores an empty string.
    g_active->documentName_ = info->pDocName ? info->pDocName : u"";
    g_active->datatype_ = info->pDatatype ? info->pDatatype : u"";
    // 0 is the failure return here, since the forwarded call returns a job number.
    return g_active->refuses(SpoolerCall::startDoc) ? 0 : StartDocPrinterW(printer, level, docInfo);
  }
  static BOOL WINAPI StartPage(HANDLE printer) {
    return g_active->refuses(SpoolerCall::startPage) ? FALSE : StartPagePrinter(printer);
  }
  static BOOL WINAPI Write(HANDLE printer, LPVOID bytes, DWORD count, LPDWORD written) {
    // The requested count is logged before the limit clips it. With a limit of 4, a 13-byte write
    // logs 13, passes 4 to the spooler and reports what it took.
    g_active->writeSizes_.push_back(count);
    const DWORD limit = g_active->writeLimit_;
    if (limit != 0 && count > limit) count = limit;
    if (!g_active->refuses(SpoolerCall::write)) return WritePrinter(printer, bytes, count, written);
    *written = 0;
    return FALSE;
  }
  static BOOL WINAPI EndPage(HANDLE printer) {
    return g_active->refuses(SpoolerCall::endPage) ? FALSE : EndPagePrinter(printer);
  }
  static BOOL WINAPI EndDoc(HANDLE printer) {
    return g_active->refuses(SpoolerCall::endDoc) ? FALSE : EndDocPrinter(printer);
  }
  static BOOL WINAPI Abort(HANDLE printer) {
    return g_active->refuses(SpoolerCall::abort) ? FALSE : AbortPrinter(printer);
  }
};

RecordingSpooler::RecordingSpooler(SpoolerCall refused, int nth) : refused_(refused), nth_(nth) {
  g_active = this;
}

RecordingSpooler::~RecordingSpooler() {
  g_active = nullptr;
}

const SpoolerCalls& RecordingSpooler::calls() const {
  // One fixed table shared by every instance; its functions find their recorder through g_active,
  // not through this object.
  static constexpr SpoolerCalls kCalls = {RecordingSpoolerCalls::StartDoc, RecordingSpoolerCalls::StartPage,
                                          RecordingSpoolerCalls::Write,    RecordingSpoolerCalls::EndPage,
                                          RecordingSpoolerCalls::EndDoc,   RecordingSpoolerCalls::Abort};
  return kCalls;
}

bool RecordingSpooler::refuses(SpoolerCall call) {
  // Every call is logged, refused or not, so the log shows the full sequence the job attempted.
  log_.push_back(call);
  // seen_ counts only calls of the refused kind, and nth_ 0 never matches because seen_ is at
  // least 1 after the increment. With write and nth 2, the first write passes, the second is
  // refused and a third would pass.
  if (call != refused_ || ++seen_ != nth_) return false;
  // Sets a failure code so a caller that reads GetLastError sees an error after the refusal.
  SetLastError(ERROR_WRITE_FAULT);
  return true;
}

PrintingTest::PrintingTest(const vwin::testing::MachineSpec& spec)
    : MachineTest(spec), listener_(std::make_unique<vwin::spooler::testing::LoopbackListener>()) {}

PrintingTest::~PrintingTest() {
  if (printer_) ClosePrinter(printer_);
}

void PrintingTest::AddPrinter() {
  vwin::MachineConfig config = vwin::machine().config();
  // LPT1: is sent to the listener's TCP port on the local host.
  config.port_devices["LPT1:"] = "tcp:127.0.0.1:" + std::to_string(listener_->port());
  std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << vwin::format_machine_ini(config);
  // Reattaching after rewriting machine.ini makes the machine pick up the new port mapping before
  // the printer is added.
  machine_.reattach(vwin::process_bitness());

  HANDLE added = nullptr;
  AddReceiptPrinter(machine_, u"LPT1:", &added);
  ASSERT_NE(added, nullptr);
  // The handle from adding is closed, and the printer is reopened by name with use access, as the
  // host gives it to the sheet.
  ClosePrinter(added);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &printer_, &defaults)) << GetLastError();
}

DWORD PrintingTest::QueuedJobs() const {
  DWORD needed = 0, returned = 0;
  // The first call only learns the buffer size, asking for up to 100 jobs at level 1.
  EnumJobsW(printer_, 0, 100, 1, nullptr, 0, &needed, &returned);
  // The extra byte keeps the buffer non-empty when no jobs are queued and needed stays 0.
  std::vector<BYTE> storage(needed + 1);
  EXPECT_TRUE(EnumJobsW(printer_, 0, 100, 1, storage.data(), needed, &needed, &returned)) << GetLastError();
  return returned;
}

bool PrintingTest::HandleHasNoDocument() const {
  char probe = 'x';
  DWORD written = 0;
  // True only for that specific error; a successful write or any other failure gives false.
  return !WritePrinter(printer_, &probe, 1, &written) && GetLastError() == ERROR_SPL_NO_STARTDOC;
}

// Each int becomes one char, so values 0 to 255 map to single bytes, for example {0x1D, 0x6B}
// gives "\x1D\x6B".
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}
