/*
 * Turns one received job into a folder on disk and reads such folders back. print_job interprets
 * the bytes against the logo memory, renders the receipt, and writes the raw bytes, listing,
 * events, PNG picture and a key=value summary into a six-digit numbered folder. last_job_number
 * finds the highest such folder, and read_jobs walks numbers up to it, parsing each summary.txt
 * back into fields.
 */
#include "printer_state.h"

#include <ctime>
#include <fstream>

#include "interpreter.h"
#include "receipt_png.h"
#include "renderer.h"

namespace vwin::printer {
namespace {

namespace fs = std::filesystem;

std::string now_text() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Opens with truncation, so rewriting a file replaces its earlier content.
void write_text(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

std::string job_folder_name(int number) {
  char name[16];
  // Zero-pads to six digits, so 42 becomes "000042".
  std::snprintf(name, sizeof name, "%06d", number);
  return name;
}

JobResult print_job(std::span<const std::uint8_t> bytes, LogoMemory& memory, const fs::path& jobs, int number,
                    const std::string& origin, std::size_t discarded_bytes) {
  JobResult result;
  result.summary.number = number;
  result.summary.folder = jobs / job_folder_name(number);
  auto& fields = result.summary.fields;
  fields["received"] = now_text();
  fields["from"] = origin;
  // Counts discarded bytes as received: 268435456 kept plus 10 discarded gives bytes=268435466.
  fields["bytes"] = std::to_string(bytes.size() + discarded_bytes);

  // The job is interpreted and rendered before any file is written, so the folder is only created
  // once both have finished.
  PrintJob job = interpret(bytes, memory);
  result.logos_changed = job.logos_changed;
  Receipt receipt = render(job);

  std::error_code ec;
  fs::create_directories(result.summary.folder, ec);
  std::string listing = job.listing.to_text();
  if (discarded_bytes > 0) {
    listing += "the job was longer than " + std::to_string(bytes.size()) +
               " bytes: " + std::to_string(discarded_bytes) + " more bytes were received and discarded\n";
  }
  // Rendering notes are appended to the listing so that what could not be drawn shows next to the
  // decoded commands.
  for (const auto& note : receipt.notes) listing += "drawing: " + note + "\n";
  write_text(result.summary.folder / "received.bin", std::string(bytes.begin(), bytes.end()));
  write_text(result.summary.folder / "listing.txt", listing);
  std::string events;
  for (const auto& line : job.events) events += line + "\n";
  write_text(result.summary.folder / "events.log", events);
  const bool picture = write_png(receipt.picture, result.summary.folder / "receipt.png");

  fields["entries"] = std::to_string(job.listing.entries().size() + job.listing.omitted());
  // The bool adds 1 when bytes were discarded, matching the single discard line added to the
  // listing.
  fields["problems"] = std::to_string(job.listing.problems() + receipt.notes.size() + (discarded_bytes > 0));
  fields["events"] = std::to_string(job.events.size());
  fields["picture"] =
      picture ? std::to_string(receipt.picture.width) + "x" + std::to_string(receipt.picture.height) : "not written";
  fields["logos"] = job.logos_changed ? "changed, " + std::to_string(memory.logos().size()) + " stored" : "unchanged";
  std::string summary;
  // fields is a std::map, so summary.txt lists its keys in sorted order.
  for (const auto& [key, value] : fields) summary += key + "=" + value + "\n";
  write_text(result.summary.folder / "summary.txt", summary);
  return result;
}

int last_job_number(const fs::path& jobs) {
  int last = 0;
  std::error_code ec;
  // With an error code, a missing jobs folder yields an empty iteration and 0.
  for (const auto& entry : fs::directory_iterator(jobs, ec)) {
    const std::string name = entry.path().filename().string();
    // Only names of exactly six digits count, so "000042" gives 42, and names such as "000042x" or
    // "42" are ignored.
    if (name.size() == 6 && name.find_first_not_of("0123456789") == std::string::npos) {
      last = std::max(last, std::stoi(name));
    }
  }
  return last;
}

std::vector<JobSummary> read_jobs(const fs::path& jobs) {
  std::vector<JobSummary> out;
  const int last = last_job_number(jobs);
  // Walks every number up to the highest and skips numbers whose folder or summary.txt is missing.
  for (int number = 1; number <= last; ++number) {
    const fs::path folder = jobs / job_folder_name(number);
    std::ifstream in(folder / "summary.txt");
    if (!in) continue;
    JobSummary summary{number, folder, {}};
    for (std::string line; std::getline(in, line);) {
      const auto eq = line.find('=');
      // Splits at the first '=', so a value may itself contain '='; lines without one are skipped.
      if (eq != std::string::npos) summary.fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    out.push_back(std::move(summary));
  }
  return out;
}

}  // namespace vwin::printer
