// Timers on the machine clock. WM_TIMER is made when a timer is due and the queue has nothing else.
#pragma once

#include <cstdint>
#include <optional>

#include "user/thread_queue.h"

namespace vwin::user {

// A WM_TIMER for a due timer of the queue (of `filter` and its children when given); with `remove`
// the timer is set to its next time.
bool due_timer_message(ThreadQueue& queue, HWND filter, MSG& msg, bool remove);
std::optional<std::uint64_t> next_timer_due(ThreadQueue& queue);
void kill_window_timers(HWND hwnd);

}  // namespace vwin::user
