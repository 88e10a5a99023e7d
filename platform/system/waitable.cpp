/*
 * Provides the shared wait machinery: one process-wide kernel lock and condition variable guard
 * every waitable object's state, and each change is announced with wake_waiters. wait retries
 * try_take on its objects under that lock and sleeps on the condition variable between tries.
 * Polling limits each sleep when an object can be signalled elsewhere or the clock is in instant
 * mode. Threads made by CreateThread count as running except while they wait. When no other
 * counted thread is running, an instant-mode wait advances the clock by its remaining time and
 * times out.
 */
#include "system/waitable.h"

#include <optional>
#include <vector>

#include "base/base.h"
#include "processthreadsapi.h"
#include "synchapi.h"

namespace vwin::sync {
namespace {

struct Kernel {
  std::mutex lock;
  std::condition_variable changed;
  int running_threads = 0;  // threads made by CreateThread that are not waiting
};

Kernel& kernel() {
  static Kernel k;
  return k;
}

thread_local bool t_counted = false;

constexpr std::uint64_t kPollMs = 10;        // how often an object of another process is looked at
constexpr std::uint64_t kInstantPollMs = 2;  // how often an instant-mode wait looks at the clock

// While a counted thread waits it does not count as running.
class WaitingScope {
 public:
  WaitingScope() : counted_(t_counted) {
    if (counted_) change(-1);
  }
  ~WaitingScope() {
    if (counted_) change(+1);
  }
  WaitingScope(const WaitingScope&) = delete;
  WaitingScope& operator=(const WaitingScope&) = delete;

 private:
  // Callers hold the kernel lock, as wait does when it builds this scope.
  static void change(int delta) {
    kernel().running_threads += delta;
    kernel().changed.notify_all();
  }
  bool counted_;
};

bool others_running() {
  // The caller is left out of the count when it is itself counted.
  return kernel().running_threads > (t_counted ? 1 : 0);
}

std::optional<DWORD> take_any(std::span<const std::shared_ptr<Waitable>> objects, DWORD thread) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Take take = objects[i]->try_take(thread);
    // Objects are tried in order, so the lowest index that can be taken wins and is the only
    // object taken.
    if (take == Take::taken) return WAIT_OBJECT_0 + static_cast<DWORD>(i);
    if (take == Take::taken_abandoned) return WAIT_ABANDONED_0 + static_cast<DWORD>(i);
  }
  return std::nullopt;
}

// Takes every object or none.
std::optional<DWORD> take_all(std::span<const std::shared_ptr<Waitable>> objects, DWORD thread) {
  std::optional<DWORD> abandoned;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Take take = objects[i]->try_take(thread);
    if (take == Take::unavailable) {
      while (i-- > 0) objects[i]->untake(thread);
      return std::nullopt;
    }
    if (take == Take::taken_abandoned && !abandoned) abandoned = WAIT_ABANDONED_0 + static_cast<DWORD>(i);
  }
  // Returns the first abandoned index if there was one, otherwise WAIT_OBJECT_0.
  return abandoned.value_or(WAIT_OBJECT_0);
}

bool any_signalled_elsewhere(std::span<const std::shared_ptr<Waitable>> objects) {
  for (const auto& object : objects)
    if (object->signalled_elsewhere()) return true;
  return false;
}

// Real time to wait before looking again, for a wait with `remaining_ms` left on the machine clock.
std::uint64_t pause_ms(std::optional<std::uint64_t> remaining_ms, bool poll) {
  std::uint64_t pause = remaining_ms.value_or(UINT64_MAX);
  // For example, 500 ms left in instant mode with polling gives min(500, 2, 10) = 2 ms of real
  // time.
  if (remaining_ms && clock::mode() == clock::Mode::instant) pause = std::min(pause, kInstantPollMs);
  if (poll) pause = std::min(pause, kPollMs);
  return pause;
}

}  // namespace

std::unique_lock<std::mutex> kernel_lock() {
  return std::unique_lock(kernel().lock);
}

void wake_waiters() {
  kernel().changed.notify_all();
}

void wait_for_change(std::unique_lock<std::mutex>& lock, std::uint64_t real_ms) {
  if (real_ms == UINT64_MAX)
    kernel().changed.wait(lock);
  else
    kernel().changed.wait_for(lock, std::chrono::milliseconds(real_ms));
}

void count_running_thread(bool running) {
  if (running == t_counted) return;
  t_counted = running;
  kernel().running_threads += running ? 1 : -1;
  kernel().changed.notify_all();
}

DWORD wait(std::span<const std::shared_ptr<Waitable>> objects, bool wait_all, DWORD timeout_ms) {
  const DWORD thread = GetCurrentThreadId();
  const std::uint64_t start = clock::now_ms();
  // Whether to poll is decided once, before the lock is taken.
  const bool poll = any_signalled_elsewhere(objects);
  auto lock = kernel_lock();
  for (;;) {
    const auto result = wait_all ? take_all(objects, thread) : take_any(objects, thread);
    if (result) return *result;
    std::optional<std::uint64_t> remaining;
    if (timeout_ms != INFINITE) {
      const std::uint64_t elapsed = clock::now_ms() - start;
      if (elapsed >= timeout_ms) return WAIT_TIMEOUT;
      remaining = timeout_ms - elapsed;
      // With no other counted thread running, the wait moves the machine clock forward by the
      // remaining time and times out without any real waiting.
      if (clock::mode() == clock::Mode::instant && !others_running()) {
        lock.unlock();
        clock::sleep_ms(*remaining);
        return WAIT_TIMEOUT;
      }
    }
    // The thread stops counting as running only during the real wait, and it counts again before
    // the next try.
    WaitingScope waiting;
    wait_for_change(lock, pause_ms(remaining, poll));
  }
}

}  // namespace vwin::sync
