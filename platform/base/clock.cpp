/*
 * Keeps the process clock in one of two modes, read from VWIN_CLOCK at start and switched by
 * set_mode. Real mode counts steady time since start plus an offset; instant mode reads a counter
 * that only sleep_ms moves. set_mode carries the current reading across a switch, and calendar_now
 * derives wall time from the same counters.
 */
#include "base/clock.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vwin::clock {
namespace {

Mode initial_mode() {
  const char* value = std::getenv("VWIN_CLOCK");
  // Only the exact value instant selects instant mode; an unset variable or any other value gives
  // real.
  return (value && std::strcmp(value, "instant") == 0) ? Mode::instant : Mode::real;
}

const auto g_real_start = std::chrono::steady_clock::now();
const auto g_calendar_start = std::chrono::system_clock::now();
std::atomic<Mode> g_mode{initial_mode()};
// The instant clock's count.
std::atomic<std::uint64_t> g_instant_ms{0};
// Added to the real time elapsed in real mode, so that a switch back from instant mode keeps the clock.
std::atomic<std::int64_t> g_real_offset_ms{0};

std::int64_t real_elapsed_ms() {
  const auto elapsed = std::chrono::steady_clock::now() - g_real_start;
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

}  // namespace

Mode mode() {
  return g_mode.load();
}

void set_mode(Mode m) {
  if (m == g_mode.load()) return;
  // Example: a real reading of 5000 becomes the instant count. After sleep_ms(1000) it reads 6000,
  // and switching back at a real elapsed time of 5200 sets the offset to 800, so now_ms still
  // gives 6000.
  if (m == Mode::instant)
    g_instant_ms.store(now_ms());
  else
    g_real_offset_ms.store(static_cast<std::int64_t>(g_instant_ms.load()) - real_elapsed_ms());
  g_mode.store(m);
}

std::uint64_t now_ms() {
  if (g_mode.load() == Mode::instant) return g_instant_ms.load();
  return static_cast<std::uint64_t>(real_elapsed_ms() + g_real_offset_ms.load());
}

void sleep_ms(std::uint64_t ms) {
  if (g_mode.load() == Mode::instant) {
    g_instant_ms.fetch_add(ms);
    // Yielding lets other threads run, since no real time passes.
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::chrono::system_clock::time_point calendar_now() {
  if (g_mode.load() == Mode::real) return std::chrono::system_clock::now();
  return g_calendar_start + std::chrono::milliseconds(g_instant_ms.load());
}

}  // namespace vwin::clock
