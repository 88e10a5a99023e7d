/*
 * Keeps print jobs as a pair of files in the spool folder: a data file written by the caller and a
 * key=value description that save_job rewrites at each change and load_job and list_jobs parse
 * back. create_job takes the next id from a counter file in the machine's state directory, stamps
 * the submission time, opens the new data file exclusively and then writes the description,
 * undoing the data file if that write fails. Strings are stored as UTF-8 with backslash and
 * newline escaped, so that each field stays on one line. delete_job removes both files, and
 * owner_alive probes the recorded process id.
 */
#include "spooler/jobs.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "base/base.h"
#include "machine/machine.h"
#include "spooler/environments.h"

namespace vwin::spooler {
namespace {

namespace fs = std::filesystem;

// Escapes backslash first, so an escape pair cannot be confused with literal text; for example, a
// document name holding "a", a newline and "b" is stored as the six characters a\nb.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Reverses escaped: a backslash followed by n gives a newline, a backslash followed by any other
// character gives that character, and a lone trailing backslash is kept as it is.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      // The pre-increment makes the escaped character part of this step, so the loop's own ++i
      // then moves past it.
      out += text[++i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

// Zero-padded to five digits; id 42 gives 00042.SHD, and ids above 99999 simply get more digits.
fs::path description_file(const fs::path& folder, DWORD id) {
  char name[32];
  std::snprintf(name, sizeof name, "%05u.SHD", static_cast<unsigned>(id));
  return folder / name;
}

SYSTEMTIME utc_now() {
  const auto now = clock::calendar_now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  // Milliseconds come from the remainder of the epoch count, because time_t keeps only whole
  // seconds; 1700000000123 ms gives 123.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {static_cast<WORD>(parts.tm_year + 1900), static_cast<WORD>(parts.tm_mon + 1),
          static_cast<WORD>(parts.tm_wday),        static_cast<WORD>(parts.tm_mday),
          static_cast<WORD>(parts.tm_hour),        static_cast<WORD>(parts.tm_min),
          static_cast<WORD>(parts.tm_sec),         static_cast<WORD>(ms)};
}

// Stores a SYSTEMTIME as eight space-separated numbers in the structure's field order, which
// parse_time reads back.
std::string format_time(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%u %u %u %u %u %u %u %u", t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds);
  return text;
}

SYSTEMTIME parse_time(const std::string& text) {
  unsigned v[8] = {};
  // Fields that are missing or unreadable stay 0, so an empty "submitted" value gives an all-zero
  // time.
  std::sscanf(text.c_str(), "%u %u %u %u %u %u %u %u", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
  return {static_cast<WORD>(v[0]), static_cast<WORD>(v[1]), static_cast<WORD>(v[2]), static_cast<WORD>(v[3]),
          static_cast<WORD>(v[4]), static_cast<WORD>(v[5]), static_cast<WORD>(v[6]), static_cast<WORD>(v[7])};
}

std::string format_job(const JobRecord& job) {
  std::ostringstream out;
  out << "id=" << job.id << "\nprinter=" << escaped(to_utf8(job.printer))
      << "\ndocument=" << escaped(to_utf8(job.document)) << "\ndatatype=" << escaped(to_utf8(job.datatype))
      << "\nuser=" << escaped(to_utf8(job.user)) << "\noutput=" << escaped(job.output_file) << "\nstatus=" << job.status
      << "\npriority=" << job.priority << "\npages=" << job.pages << "\nsize=" << job.size
      << "\nsubmitted=" << format_time(job.submitted) << "\nowner=" << job.owner << "\nerror=" << job.last_error
      << "\n";
  return out.str();
}

// Parses a description written by format_job; lines without '=' are ignored, and a key that
// repeats keeps its last value.
std::optional<JobRecord> parse_job(std::istream& in) {
  std::map<std::string, std::string> fields;
  std::string line;
  while (std::getline(in, line)) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = unescaped(line.substr(equals + 1));
  }
  // Only id and printer are required; every other field that is absent reads as an empty string,
  // or as 0 for a number.
  if (!fields.count("id") || !fields.count("printer")) return std::nullopt;
  // operator[] inserts an empty value for an absent key, and strtoull turns that into 0.
  const auto number = [&](const char* key) { return std::strtoull(fields[key].c_str(), nullptr, 10); };
  JobRecord job;
  job.id = static_cast<DWORD>(number("id"));
  job.printer = to_utf16(fields["printer"]);
  job.document = to_utf16(fields["document"]);
  job.datatype = to_utf16(fields["datatype"]);
  job.user = to_utf16(fields["user"]);
  job.output_file = fields["output"];
  job.status = static_cast<DWORD>(number("status"));
  job.priority = static_cast<DWORD>(number("priority"));
  job.pages = static_cast<DWORD>(number("pages"));
  job.size = number("size");
  job.submitted = parse_time(fields["submitted"]);
  job.owner = static_cast<int>(number("owner"));
  job.last_error = static_cast<DWORD>(number("error"));
  return job;
}

DWORD next_job_id() {
  const fs::path counter = machine().state_dir() / "spooler" / "next-job-id";
  DWORD id = 1;
  // A counter file that is missing or unreadable leaves id at 1, so the first job on a machine
  // gets id 1.
  std::ifstream(counter) >> id;
  if (id == 0) id = 1;
  // Stores the following id; at 4294967295 the stored value wraps to 0, which the guard above
  // turns back into 1 on the next call.
  write_file_atomically(counter, std::to_string(id + 1) + "\n", Durability::replace);
  return id;
}

}  // namespace

std::optional<fs::path> spool_folder() {
  return host_path_unredirected(spool_directory(), PathLimit::none);
}

fs::path job_data_file(const fs::path& folder, DWORD id) {
  char name[32];
  std::snprintf(name, sizeof name, "%05u.SPL", static_cast<unsigned>(id));
  return folder / name;
}

DWORD create_job(JobRecord& job, UniqueFd& data) {
  auto folder = spool_folder();
  if (!folder) return ERROR_PATH_NOT_FOUND;
  std::error_code ec;
  fs::create_directories(*folder, ec);
  // The id is taken before any file exists, so an id is consumed even when the later steps fail.
  job.id = next_job_id();
  job.submitted = utc_now();
  // A new file, never truncated: on ext4 closing a truncated file starts writing all of it back at once.
  const fs::path file = job_data_file(*folder, job.id);
  // O_EXCL makes the open fail if a data file with this id is already present, instead of taking
  // it over.
  data = UniqueFd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!data.valid()) return error_from_errno(errno, file);
  // If the description cannot be written, the data file is closed and removed, so no data file is
  // left without a description.
  if (DWORD error = save_job(job); error != ERROR_SUCCESS) {
    data.reset();
    fs::remove(file, ec);
    return error;
  }
  return ERROR_SUCCESS;
}

DWORD save_job(const JobRecord& job) {
  auto folder = spool_folder();
  if (!folder) return ERROR_PATH_NOT_FOUND;
  const fs::path file = description_file(*folder, job.id);
  // A job's description changes at every step of its life; it is replaced whole but not synced, as
  // the spool file it describes is not either.
  const int failure = write_file_atomically(file, format_job(job), Durability::replace);
  // Any non-zero result from the atomic write is reported as ERROR_WRITE_FAULT, whatever the
  // underlying error was.
  return failure != 0 ? ERROR_WRITE_FAULT : ERROR_SUCCESS;
}

// Returns nothing both when the description file cannot be opened and when it lacks an id or
// printer.
std::optional<JobRecord> load_job(DWORD id) {
  auto folder = spool_folder();
  if (!folder) return std::nullopt;
  std::ifstream in(description_file(*folder, id), std::ios::binary);
  if (!in) return std::nullopt;
  return parse_job(in);
}

std::vector<JobRecord> list_jobs(std::u16string_view printer) {
  std::vector<JobRecord> jobs;
  auto folder = spool_folder();
  std::error_code ec;
  if (!folder) return jobs;
  // A directory error ends the scan silently, and the jobs found so far are still returned.
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Only description files are read; the extension is matched ignoring case, so .shd also
    // counts.
    if (!iequals_ascii(it->path().extension().string(), ".SHD")) continue;
    std::ifstream in(it->path(), std::ios::binary);
    auto job = parse_job(in);
    // Printer names are compared ignoring case; descriptions that fail to parse are skipped.
    if (job && (printer.empty() || iequals(job->printer, printer))) jobs.push_back(std::move(*job));
  }
  // Directory order is arbitrary, so the jobs are sorted by id, which the counter hands out in
  // increasing order.
  std::sort(jobs.begin(), jobs.end(), [](const JobRecord& a, const JobRecord& b) { return a.id < b.id; });
  return jobs;
}

void delete_job(DWORD id) {
  auto folder = spool_folder();
  if (!folder) return;
  std::error_code ec;
  fs::remove(job_data_file(*folder, id), ec);
  // Removal errors are ignored, so deleting a job whose files are already gone does nothing.
  fs::remove(description_file(*folder, id), ec);
}

bool owner_alive(const JobRecord& job) {
  // Signal 0 only probes; EPERM means the process exists but belongs to someone else, so it still
  // counts as alive, while an owner of 0 or below is never alive.
  return job.owner > 0 && (::kill(job.owner, 0) == 0 || errno == EPERM);
}

}  // namespace vwin::spooler
