/*
 * Keeps each thread's timers in its ThreadQueue under the queue mutex. SetTimer and KillTimer find
 * the queue through queue_for, which accepts a window only when it belongs to the calling thread.
 * The message loop asks due_timer_message for the earliest due timer and next_timer_due for how
 * long it may wait. A timer is moved to its next time only when its WM_TIMER is removed, so
 * peeking leaves it due.
 */
#include "user/timers.h"

#include <algorithm>
#include <atomic>

#include "base/base.h"
#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// Timer ids the system picks for SetTimer(NULL, ...) start high, as on the platform.
UINT_PTR next_thread_timer_id() {
  static std::atomic<UINT_PTR> next{0x7FF0};
  return ++next;
}

// The timers of a window live in the queue of the window's thread.
std::shared_ptr<ThreadQueue> queue_for(HWND hwnd) {
  // A null window means a thread timer on the caller's own queue.
  if (!hwnd) return this_queue_ptr();
  WindowPtr window = get_window(hwnd);
  if (!window) return nullptr;
  // A window of another thread is refused with ERROR_ACCESS_DENIED; an invalid handle has already
  // had its error set by get_window.
  if (window->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return this_queue_ptr();
}

bool belongs(const Timer& timer, HWND filter) {
  // With a window filter, that window's timers and its descendants' timers match; thread timers
  // (null hwnd) match only when there is no filter.
  return !filter || timer.hwnd == filter || (timer.hwnd && is_descendant(filter, timer.hwnd));
}

}  // namespace

bool due_timer_message(ThreadQueue& queue, HWND filter, MSG& msg, bool remove) {
  const std::uint64_t now = clock::now_ms();
  std::lock_guard lock(queue.mutex);
  Timer* first = nullptr;
  for (Timer& timer : queue.timers)
    if (timer.due <= now && belongs(timer, filter) && (!first || timer.due < first->due)) first = &timer;
  if (!first) return false;
  msg = MSG{};
  msg.hwnd = first->hwnd;
  msg.message = WM_TIMER;
  msg.wParam = first->id;
  msg.lParam = reinterpret_cast<LPARAM>(first->proc);
  // The next time counts from now, so missed periods are not made up: interval 100, due at 1000,
  // removed at 1250, next due at 1350.
  if (remove) first->due = now + first->interval;
  return true;
}

std::optional<std::uint64_t> next_timer_due(ThreadQueue& queue) {
  std::lock_guard lock(queue.mutex);
  std::optional<std::uint64_t> due;
  for (const Timer& timer : queue.timers)
    if (!due || timer.due < *due) due = timer.due;
  return due;
}

void kill_window_timers(HWND hwnd) {
  auto queue = this_queue_ptr();
  std::lock_guard lock(queue->mutex);
  std::erase_if(queue->timers, [&](const Timer& timer) { return timer.hwnd == hwnd; });
}

}  // namespace vwin::user

extern "C" {

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  using namespace vwin::user;
  auto queue = queue_for(hWnd);
  if (!queue) return 0;
  // The platform keeps intervals between 10 ms and about 24.8 days.
  const UINT interval = std::clamp<UINT>(uElapse, 10, 0x7FFFFFFF);
  std::lock_guard lock(queue->mutex);
  if (!hWnd) {
    auto existing = std::find_if(queue->timers.begin(), queue->timers.end(),
                                 [&](const Timer& timer) { return !timer.hwnd && timer.id == nIDEvent; });
    // A thread timer keeps its given id only if a thread timer with that id already exists;
    // otherwise it gets a fresh id, so the first such call returns 0x7FF1.
    if (nIDEvent == 0 || existing == queue->timers.end()) nIDEvent = next_thread_timer_id();
  }
  // Replaces an existing timer with the same window and id, restarting its period.
  std::erase_if(queue->timers, [&](const Timer& timer) { return timer.hwnd == hWnd && timer.id == nIDEvent; });
  queue->timers.push_back(Timer{hWnd, nIDEvent, interval, vwin::clock::now_ms() + interval, lpTimerFunc});
  // A window timer with id 0 returns 1 so success is not read as the failure value 0.
  return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  using namespace vwin::user;
  auto queue = queue_for(hWnd);
  if (!queue) return FALSE;
  std::lock_guard lock(queue->mutex);
  const auto removed =
      std::erase_if(queue->timers, [&](const Timer& timer) { return timer.hwnd == hWnd && timer.id == uIDEvent; });
  // No matching timer is reported with ERROR_INVALID_PARAMETER, as the KillTimer case in the tests
  // expects.
  if (removed == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
