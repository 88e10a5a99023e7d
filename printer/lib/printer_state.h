// The printer's folder in a machine (<machine>/printer): its process id and port while it runs, its NV
// logo memory and one folder per printed job (jobs/000001/ with receipt.png, listing.txt, events.log
// and summary.txt).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "logo.h"

namespace vwin::printer {

struct PrinterPaths {
  std::filesystem::path root;
  explicit PrinterPaths(std::filesystem::path dir) : root(std::move(dir)) {}
  static PrinterPaths of_machine(const std::filesystem::path& machine) { return PrinterPaths(machine / "printer"); }
  std::filesystem::path pid_file() const { return root / "pid"; }
  std::filesystem::path port_file() const { return root / "port"; }
  std::filesystem::path logo_file() const { return root / "nvlogo.bin"; }
  std::filesystem::path jobs() const { return root / "jobs"; }
};

// What one job left behind, as its summary.txt says it.
struct JobSummary {
  int number = 0;
  std::filesystem::path folder;
  std::map<std::string, std::string> fields;  // received, from, bytes, entries, problems, events, ...
};

// Interprets and renders one job and writes its folder under `jobs`. The logo memory is changed by the
// job's logo commands; the caller saves it when `logos_changed` comes back true.
struct JobResult {
  JobSummary summary;
  bool logos_changed = false;
};
JobResult print_job(std::span<const std::uint8_t> bytes, LogoMemory& memory, const std::filesystem::path& jobs,
                    int number, const std::string& origin, std::size_t discarded_bytes = 0);

// The highest job number already in `jobs` (0 for none).
int last_job_number(const std::filesystem::path& jobs);
std::vector<JobSummary> read_jobs(const std::filesystem::path& jobs);
std::string job_folder_name(int number);

}  // namespace vwin::printer
