#include "base/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vwin::clock {
namespace {

Mode initial_mode() {
  const char* value = std::getenv("VWIN_CLOCK");
  return (value && std::strcmp(value, "instant") == 0) ? Mode::instant : Mode::real;
}

std::atomic<Mode> g_mode{initial_mode()};
const auto g_start = std::chrono::steady_clock::now();
// Time added by waits in instant mode; real elapsed time still counts, so the clock never stands still.
std::atomic<std::uint64_t> g_skipped_ms{0};

}  // namespace

Mode mode() { return g_mode.load(); }
void set_mode(Mode m) { g_mode.store(m); }

std::uint64_t now_ms() {
  const auto elapsed = std::chrono::steady_clock::now() - g_start;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) +
         g_skipped_ms.load();
}

void sleep_ms(std::uint64_t ms) {
  if (g_mode.load() == Mode::instant) {
    g_skipped_ms.fetch_add(ms);
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace vwin::clock
