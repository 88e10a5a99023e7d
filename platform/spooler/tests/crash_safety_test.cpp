// A process printing killed at a random point, a few hundred times: every job whose document it was
// told had ended is queued whole (its spool file holds every byte written), and the queue stays usable.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "killed_writer.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

namespace fs = std::filesystem;

// Job n: a first line naming it, then enough bytes that the writer spends its time inside the job.
std::string job_bytes(int n) {
  return "JOB " + std::to_string(n) + "\n" + std::string(16 * 1024, static_cast<char>('a' + n % 26));
}

class SpoolCrashSafetyTest : public SpoolerTest {
 protected:
  SpoolCrashSafetyTest() {
    add_driver(u"Receipt Driver");
    add_printer(u"Receipt", u"Receipt Driver", u"LPT1:");
  }

  // The spool files not read before, by the job number on their first line. A finished job's file no
  // longer changes, so each file is read once.
  void read_new_spool_files() {
    for (const auto& entry : fs::directory_iterator(disk(system_dir() + u"\\spool\\PRINTERS"))) {
      if (entry.path().extension() != ".SPL" || !read_files_.insert(entry.path().filename()).second) continue;
      const auto content = host_content(entry.path());
      if (!content || content->rfind("JOB ", 0) != 0) continue;
      jobs_by_number_[std::stoi(content->substr(4))] = *content;
    }
  }

  std::set<fs::path> read_files_;
  std::map<int, std::string> jobs_by_number_;
};

TEST_F(SpoolCrashSafetyTest, AKilledPrintingProcessNeverLosesOrCutsAFinishedJob) {
  {
    // Paused, so that finished jobs stay in the queue to be looked at.
    PrinterHandleCloser printer(open(u"Receipt", PRINTER_ALL_ACCESS));
    ASSERT_TRUE(SetPrinterW(printer.get(), 0, nullptr, PRINTER_CONTROL_PAUSE));
  }
  std::size_t checked = 0;
  const auto outcome = vwin::testing::run_killed_writers(
      vwin::testing::KillPlan{}, [&] { machine_.reattach(Bitness::b64); },
      [&](int change) {
        const std::string bytes = job_bytes(change);
        return print(u"Receipt", {bytes.substr(0, 100), bytes.substr(100)}) != 0;
      },
      [&](const std::vector<int>& committed) {
        read_new_spool_files();
        for (; checked < committed.size(); ++checked) {
          const int n = committed[checked];
          ASSERT_TRUE(jobs_by_number_.count(n)) << "finished job " << n << " has no spool file";
          ASSERT_EQ(jobs_by_number_[n], job_bytes(n)) << "finished job " << n << " is not whole";
        }
        PrinterHandleCloser printer(open(u"Receipt"));
        std::vector<BYTE> storage;
        ASSERT_GE(info2(printer.get(), storage).cJobs, committed.size()) << "a finished job left the queue";
      });
  RecordProperty("rounds", outcome.rounds);
  EXPECT_GE(outcome.rounds, 20) << "too few rounds in the time budget to mean anything";
  EXPECT_FALSE(outcome.committed.empty());
}

}  // namespace
}  // namespace vwin::spooler::testing
