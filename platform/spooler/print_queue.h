// A printer's queue: finished jobs leave in the order they were submitted, one at a time, while the
// printer is not paused. A job that cannot be delivered goes to JOB_STATUS_ERROR with the reason
// (JobRecord::last_error) and is tried again after the printer's transmission retry timeout, three times
// in all; then it stays queued in error and holds up the jobs behind it until the queue runs again (a new
// document ends, the printer is resumed, the job is restarted). Delivery runs without the spooler lock; the job is
// marked printing by this process so that no other process delivers it at the same time.
#pragma once

#include <string_view>

namespace vwin::spooler {

// Delivers what the printer's queue lets through now. Takes the spooler lock itself.
void run_queue(std::u16string_view printer);

}  // namespace vwin::spooler
