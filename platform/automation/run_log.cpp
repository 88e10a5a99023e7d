/*
 * Appends each event line to a process-wide list behind a mutex, and echoes it to stderr when
 * VWIN_UI_LOG is set.
 */
#include "automation/run_log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace vwin::user {
namespace {

struct Log {
  std::mutex mutex;
  std::vector<std::string> lines;
};

Log& log() {
  static Log instance;
  return instance;
}

bool print_events() {
  // The environment is read once, on the first event, so setting the variable later has no effect.
  static const bool print = std::getenv("VWIN_UI_LOG") != nullptr;
  return print;
}

}  // namespace

void append_event(const std::string& line) {
  std::lock_guard lock(log().mutex);
  log().lines.push_back(line);
  if (print_events()) std::fprintf(stderr, "vwin: %s\n", line.c_str());
}

std::vector<std::string> logged_events() {
  std::lock_guard lock(log().mutex);
  return log().lines;
}

void clear_logged_events() {
  std::lock_guard lock(log().mutex);
  log().lines.clear();
}

}  // namespace vwin::user
