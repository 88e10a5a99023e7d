// Print jobs as files in spool\PRINTERS: the document's bytes in NNNNN.SPL and the job's description in
// NNNNN.SHD (key=value lines). Job ids come from a machine-wide counter. The callers hold the spooler
// lock; the files are shared by every process of the machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.h"
#include "winspool.h"

namespace vwin::spooler {

struct JobRecord {
  DWORD id = 0;
  std::u16string printer;
  std::u16string document;
  std::u16string datatype;
  std::u16string user;
  std::string output_file;  // the Linux file the document goes to instead of the port; empty for the port
  DWORD status = 0;         // JOB_STATUS_*
  DWORD priority = DEF_PRIORITY;
  DWORD pages = 0;
  std::uint64_t size = 0;
  SYSTEMTIME submitted{};
  int owner = 0;         // the process spooling or delivering the job; 0 when none does
  DWORD last_error = 0;  // why the last delivery failed
};

std::optional<std::filesystem::path> spool_folder();
std::filesystem::path job_data_file(const std::filesystem::path& folder, DWORD id);

// Gives the job a new id and the submission time, writes its description and creates its data file,
// open for writing in `data`.
DWORD create_job(JobRecord& job, UniqueFd& data);
DWORD save_job(const JobRecord& job);
std::optional<JobRecord> load_job(DWORD id);
// The printer's jobs (every printer's for an empty name), in the order they were submitted.
std::vector<JobRecord> list_jobs(std::u16string_view printer = {});
void delete_job(DWORD id);

// Whether the process named as the job's owner still runs.
bool owner_alive(const JobRecord& job);

}  // namespace vwin::spooler
