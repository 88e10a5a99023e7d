// Raw jobs: the document calls and their order, spooling to spool\PRINTERS, delivery when the document
// ends (to the device a local port is connected to, to the document's output file), jobs that stay
// queued when they cannot be delivered or the printer is paused, and EnumJobs.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/base.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets printer "Receipt" on LPT1:, with LPT1: connected to nothing. Jobs therefore stay
// queued until a test calls connect_port to direct LPT1: at device_.
class JobTest : public SpoolerTest {
 protected:
  JobTest() {
    add_driver(u"Receipt Driver");
    add_printer(u"Receipt", u"Receipt Driver", u"LPT1:");
    // A host file beside the machine root, which tests read back with host_content.
    device_ = machine_.root().parent_path() / "lpt1.bin";
  }
  // File names in the spool folder on the host disk, sorted so that comparisons do not depend on
  // directory order.
  std::vector<fs::path> spool_files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(disk(system_dir() + u"\\spool\\PRINTERS")))
      files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
  }
  // Opens a fresh handle for each count and reads cJobs from the level-2 record. The handle closes
  // on return.
  DWORD job_count(const std::u16string& printer) {
    PrinterHandleCloser handle(open(printer));
    std::vector<BYTE> storage;
    return info2(handle.get(), storage).cJobs;
  }

  fs::path device_;
};

TEST_F(JobTest, DocumentCallsInTheirOrder) {
  PrinterHandleCloser printer(open(u"Receipt"));
  PrinterHandleCloser server(open(u"", SERVER_ACCESS_ENUMERATE));
  DOC_INFO_1W raw{const_cast<WCHAR*>(u"SELFTEST"), nullptr, const_cast<WCHAR*>(u"RAW")};
  DOC_INFO_1W emf{const_cast<WCHAR*>(u"SELFTEST"), nullptr, const_cast<WCHAR*>(u"NT EMF 1.008")};
  DOC_INFO_1A ansi{const_cast<char*>("Barcode"), nullptr, nullptr};
  // Turns the job id that StartDocPrinterW returns into success or failure for run_cases.
  auto start = [&](HANDLE handle, DWORD level, void* info) {
    return StartDocPrinterW(handle, level, static_cast<LPBYTE>(info)) != 0;
  };
  char bytes[] = "\x1b@";
  DWORD written = 0;
  // Every page, write, end and abort call needs an open document. Only RAW data may start one, and
  // a second start while a document is open is refused. After AbortPrinter closes the document, an
  // ANSI start with a null datatype succeeds, taking the printer's own datatype.
  run_cases({
      {"write before the document", [&] { return WritePrinter(printer.get(), bytes, 2, &written); }, FALSE,
       ERROR_SPL_NO_STARTDOC},
      {"page before the document", [&] { return StartPagePrinter(printer.get()); }, FALSE, ERROR_SPL_NO_STARTDOC},
      {"end before the document", [&] { return EndDocPrinter(printer.get()); }, FALSE, ERROR_SPL_NO_STARTDOC},
      {"abort before the document", [&] { return AbortPrinter(printer.get()); }, FALSE, ERROR_SPL_NO_STARTDOC},
      {"server handle", [&] { return start(server.get(), 1, &raw); }, FALSE, ERROR_INVALID_HANDLE},
      {"level 2", [&] { return start(printer.get(), 2, &raw); }, FALSE, ERROR_INVALID_LEVEL},
      {"no description", [&] { return start(printer.get(), 1, nullptr); }, FALSE, ERROR_INVALID_PARAMETER},
      {"EMF", [&] { return start(printer.get(), 1, &emf); }, FALSE, ERROR_INVALID_DATATYPE},
      {"start", [&] { return start(printer.get(), 1, &raw); }, TRUE, kSentinel},
      {"start again", [&] { return start(printer.get(), 1, &raw); }, FALSE, ERROR_INVALID_PRINTER_STATE},
      {"page", [&] { return StartPagePrinter(printer.get()); }, TRUE, kSentinel},
      {"write", [&] { return WritePrinter(printer.get(), bytes, 2, &written) && written == 2; }, TRUE, kSentinel},
      {"write without count", [&] { return WritePrinter(printer.get(), bytes, 2, nullptr); }, FALSE,
       RPC_X_NULL_REF_POINTER},
      {"end page", [&] { return EndPagePrinter(printer.get()); }, TRUE, kSentinel},
      {"abort", [&] { return AbortPrinter(printer.get()); }, TRUE, kSentinel},
      {"ansi start, the printer's datatype",
       [&] { return StartDocPrinterA(printer.get(), 1, reinterpret_cast<LPBYTE>(&ansi)) != 0; }, TRUE, kSentinel},
  });
}

TEST_F(JobTest, JobsGoToTheDeviceTheirPortIsConnectedTo) {
  connect_port("LPT1:", "file:" + device_.string());
  // Each job is delivered when its document ends. The device file therefore holds both jobs back
  // to back in submit order, and the later job has the larger id.
  const DWORD first = print(u"Receipt", {"\x1b@", "first"});
  const DWORD second = print(u"Receipt", {"second"});
  EXPECT_NE(first, 0u);
  EXPECT_GT(second, first);
  EXPECT_EQ(host_content(device_), std::string("\x1b@firstsecond"));
  EXPECT_EQ(job_count(u"Receipt"), 0u);
  // Once delivered, a job leaves neither a queue entry nor spool files.
  EXPECT_TRUE(spool_files().empty());
}

TEST_F(JobTest, TheDocumentsOutputFileTakesItsBytes) {
  ASSERT_EQ(add_printer(u"To File", u"Receipt Driver", u"FILE:"), ERROR_SUCCESS);
  // The third argument names the document's output file, which receives the job's bytes.
  ASSERT_NE(print(u"To File", {"logo ", "bytes"}, u"C:\\Users\\Administrator\\receipt.prn"), 0u);
  EXPECT_EQ(content_of(u"C:\\Users\\Administrator\\receipt.prn"), "logo bytes");
  EXPECT_EQ(job_count(u"To File"), 0u);
  // FILE: alone names no file: the job waits.
  ASSERT_NE(print(u"To File", {"lost"}), 0u);
  EXPECT_EQ(job_count(u"To File"), 1u);
}

TEST_F(JobTest, UndeliverableJobStaysQueuedWithAnError) {
  // LPT1: is still unconnected here, so delivery fails and the job stays queued.
  const DWORD job = print(u"Receipt", {"SELFTEST bytes"});
  ASSERT_NE(job, 0u);
  PrinterHandleCloser printer(open(u"Receipt", PRINTER_ALL_ACCESS));
  std::vector<BYTE> storage;
  auto jobs = jobs_of(printer.get(), storage);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].JobId, job);
  EXPECT_TRUE(jobs[0].Status & JOB_STATUS_ERROR);
  std::vector<BYTE> info;
  EXPECT_EQ(info2(printer.get(), info).cJobs, 1u);
  // The failed delivery also marks the printer itself as in error.
  EXPECT_TRUE(info2(printer.get(), info).Status & PRINTER_STATUS_ERROR);
  // One queued job leaves two files in the spool folder.
  EXPECT_EQ(spool_files().size(), 2u);
  char name[16];
  // The .SPL name is the job id padded to five digits; for example, job 7 gives 00007.SPL. It
  // holds the raw bytes exactly as written.
  std::snprintf(name, sizeof name, "%05u.SPL", static_cast<unsigned>(job));
  EXPECT_EQ(host_content(disk(system_dir() + u"\\spool\\PRINTERS\\" + to_utf16(name))), "SELFTEST bytes");

  connect_port("LPT1:", "file:" + device_.string());
  PrinterHandleCloser again(open(u"Receipt", PRINTER_ALL_ACCESS));
  // Once LPT1: is connected, a restart delivers the spooled bytes before the call returns, and the
  // job leaves the queue.
  ASSERT_TRUE(SetJobW(again.get(), job, 0, nullptr, JOB_CONTROL_RESTART));
  EXPECT_EQ(host_content(device_), "SELFTEST bytes");
  EXPECT_EQ(job_count(u"Receipt"), 0u);
}

TEST_F(JobTest, PausedPrinterKeepsItsJobsUntilResumed) {
  connect_port("LPT1:", "file:" + device_.string());
  PrinterHandleCloser printer(open(u"Receipt", PRINTER_ALL_ACCESS));
  // While paused, finished jobs are queued but not delivered, so the device file gets nothing.
  ASSERT_TRUE(SetPrinterW(printer.get(), 0, nullptr, PRINTER_CONTROL_PAUSE));
  ASSERT_NE(print(u"Receipt", {"one"}), 0u);
  ASSERT_NE(print(u"Receipt", {"two"}), 0u);
  EXPECT_EQ(job_count(u"Receipt"), 2u);
  EXPECT_FALSE(host_content(device_));
  ASSERT_TRUE(SetPrinterW(printer.get(), 0, nullptr, PRINTER_CONTROL_RESUME));
  // Resuming delivers both jobs, in submit order.
  EXPECT_EQ(host_content(device_), "onetwo");
  EXPECT_EQ(job_count(u"Receipt"), 0u);
}

TEST_F(JobTest, PurgeAndCancelRemoveQueuedJobs) {
  PrinterHandleCloser printer(open(u"Receipt", PRINTER_ALL_ACCESS));
  // LPT1: is unconnected, so all three jobs stay queued for cancel and purge to remove.
  const DWORD first = print(u"Receipt", {"one"});
  print(u"Receipt", {"two"});
  print(u"Receipt", {"three"});
  run_cases({
      {"cancel one", [&] { return SetJobW(printer.get(), first, 0, nullptr, JOB_CONTROL_CANCEL); }, TRUE, kSentinel},
      {"cancel it again", [&] { return SetJobW(printer.get(), first, 0, nullptr, JOB_CONTROL_CANCEL); }, FALSE,
       ERROR_INVALID_PARAMETER},
      {"two left", [&] { return job_count(u"Receipt") == 2; }, TRUE, kSentinel},
      {"purge", [&] { return SetPrinterW(printer.get(), 0, nullptr, PRINTER_CONTROL_PURGE); }, TRUE, kSentinel},
      {"none left", [&] { return job_count(u"Receipt") == 0; }, TRUE, kSentinel},
  });
  // Cancel and purge delete the jobs' spool files as well.
  EXPECT_TRUE(spool_files().empty());
}

TEST_F(JobTest, ClosingTheHandleDiscardsAnUnfinishedDocument) {
  {
    PrinterHandleCloser printer(open(u"Receipt"));
    DOC_INFO_1W raw{const_cast<WCHAR*>(u"LOGO"), nullptr, nullptr};
    // StartDocPrinterW alone puts a job in the queue; a null datatype is accepted.
    ASSERT_NE(StartDocPrinterW(printer.get(), 1, reinterpret_cast<LPBYTE>(&raw)), 0u);
    EXPECT_EQ(job_count(u"Receipt"), 1u);
  }
  // Closing the handle without EndDocPrinter removes the job and its spool files.
  EXPECT_EQ(job_count(u"Receipt"), 0u);
  EXPECT_TRUE(spool_files().empty());
}

TEST_F(JobTest, EnumJobsRecordsWithTheTwoCallProtocol) {
  print(u"Receipt", {"one"});
  print(u"Receipt", {"two"});
  print(u"Receipt", {"three"});
  PrinterHandleCloser printer(open(u"Receipt"));
  // returned starts at 9 so that the final count can only come from a successful call.
  DWORD needed = 0, returned = 9;
  std::vector<BYTE> buffer;
  run_cases({
      {"size question", [&] { return EnumJobsW(printer.get(), 1, 5, 1, nullptr, 0, &needed, &returned); }, FALSE,
       ERROR_INSUFFICIENT_BUFFER},
      {"exact",
       [&] {
         buffer.assign(needed, 0);
         // FirstJob 1 skips the first queued job, and up to five follow. That gives the second and
         // third jobs, with 1-based positions 2 and 3.
         return EnumJobsW(printer.get(), 1, 5, 1, buffer.data(), needed, &needed, &returned);
       },
       TRUE, kSentinel},
      {"level 3", [&] { return EnumJobsW(printer.get(), 0, 5, 3, buffer.data(), needed, &needed, &returned); }, FALSE,
       ERROR_INVALID_LEVEL},
  });
  ASSERT_EQ(returned, 2u);
  const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  EXPECT_EQ(jobs[0].Position, 2u);
  // print submits documents named SELFTEST with the RAW datatype, under the user Administrator.
  EXPECT_EQ(std::u16string(jobs[0].pDocument), u"SELFTEST");
  EXPECT_EQ(std::u16string(jobs[0].pDatatype), u"RAW");
  EXPECT_EQ(std::u16string(jobs[0].pPrinterName), u"Receipt");
  EXPECT_EQ(std::u16string(jobs[0].pUserName), u"Administrator");
  EXPECT_EQ(jobs[0].TotalPages, 1u);
  EXPECT_GE(jobs[0].Submitted.wYear, 2024);
  EXPECT_EQ(jobs[1].Position, 3u);
}

}  // namespace
}  // namespace vwin::spooler::testing
