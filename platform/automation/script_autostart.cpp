/*
 * Runs the script named by the environment on the first thread whose loop goes idle, writing the
 * script's state to the status file as it goes. A script that fails to load exits with code 2, and
 * a failed script exits with code 3. A passing script installs an idle hook on that thread's
 * queue. The hook exits with code 0 once no message has been retrieved and no timer has been due
 * for the idle limit.
 */
#include "automation/script_autostart.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "automation/ui_script.h"
#include "base/base.h"
#include "user/user.h"

namespace vwin::user {
namespace {

constexpr std::uint64_t kIdleLimitMs = 10000;

std::atomic<bool> g_claimed{false};

void write_status(const std::string& status) {
  const char* file = std::getenv("VWIN_SCRIPT_STATUS");
  if (!file || !*file) return;
  std::ofstream out(file, std::ios::trunc);
  out << status << "\n";
}

[[noreturn]] void end_process(int code) {
  std::fflush(nullptr);
  // _exit skips destructors and atexit handlers, so stdio buffers are flushed by hand first.
  _exit(code);
}

// After the script: ends the program once its loop has had nothing to do for a while.
void watch_for_stuck_program(ThreadQueue& queue) {
  auto idle_since = std::make_shared<std::optional<std::uint64_t>>();
  auto seen = std::make_shared<std::uint64_t>(queue.retrieved);
  // The hook's state lives in shared pointers copied into the lambda, so it outlives this call.
  // Returning false keeps waiting, and a newly retrieved message or a due timer restarts the idle
  // clock.
  queue.idle_hook = [&queue, idle_since, seen] {
    if (queue.retrieved != *seen || next_timer_due(queue)) {
      *seen = queue.retrieved;
      idle_since->reset();
      return false;
    }
    // Machine time: each idle look that finds nothing lets some pass, also on the instant clock.
    if (!*idle_since) *idle_since = clock::now_ms();
    if (clock::now_ms() - **idle_since < kIdleLimitMs) return false;
    std::fprintf(stderr, "vwin: the script has ended and the program waits for input; ending it\n");
    end_process(0);
  };
}

void on_end(ThreadQueue& queue, const ScriptOutcome& outcome) {
  if (!outcome.passed) {
    write_status("failed " + outcome.message);
    std::fprintf(stderr, "%s\n", outcome.message.c_str());
    end_process(3);
  }
  write_status("passed");
  watch_for_stuck_program(queue);
}

}  // namespace

bool autostart_script(ThreadQueue& queue) {
  const char* file = std::getenv("VWIN_SCRIPT");
  // The atomic exchange lets only the first thread to swap in true start the script, even when
  // several go idle at once.
  if (!file || !*file || g_claimed.exchange(true)) return false;
  std::string error;
  auto script = load_ui_script(file, error);
  if (!script) {
    write_status("failed " + error);
    std::fprintf(stderr, "%s\n", error.c_str());
    end_process(2);
  }
  write_status("running");
  start_ui_script(std::move(*script), [&queue](const ScriptOutcome& outcome) { on_end(queue, outcome); });
  return true;
}

}  // namespace vwin::user
