// Objects a thread can wait for (threads, mutexes, events) and the wait itself. All object states are
// guarded by one kernel lock; every change of state wakes the waiters, which then look again.
//
// Timeouts run on the machine clock. In instant mode a finite wait that nothing can end any more times
// out at once, with the clock moved on by the rest of the timeout; but while another thread made by
// CreateThread is running (not itself waiting) the wait really waits, since that thread may still
// signal the object: a wait for a thread that really ends still sees it end.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>

#include "base/base.h"
#include "windef.h"

namespace vwin::sync {

enum class Take { unavailable, taken, taken_abandoned };

class Waitable : public KernelObject {
 public:
  // With the kernel lock held: takes the object for `thread` when it is signalled (a mutex becomes
  // owned, an auto-reset event is reset).
  virtual Take try_take(DWORD thread) = 0;
  // Gives back what try_take took, when a wait for all objects cannot complete.
  virtual void untake(DWORD thread) = 0;
  // Whether the object can be signalled by another process, so that waits look at it now and then.
  virtual bool signalled_elsewhere() const { return false; }
};

std::unique_lock<std::mutex> kernel_lock();
// Wakes every waiter; call after changing an object's state, with the kernel lock held or not.
void wake_waiters();
// Waits on the kernel's condition until woken or `real_ms` of real time passed.
void wait_for_change(std::unique_lock<std::mutex>& lock, std::uint64_t real_ms);

// WaitForSingleObject/WaitForMultipleObjects on objects already looked up. Returns WAIT_OBJECT_0 + i,
// WAIT_ABANDONED_0 + i or WAIT_TIMEOUT.
DWORD wait(std::span<const std::shared_ptr<Waitable>> objects, bool wait_all, DWORD timeout_ms);

// Marks the calling thread as one that runs on its own (made by CreateThread) for its lifetime, unless
// it waits. With the kernel lock held.
void count_running_thread(bool running);

}  // namespace vwin::sync
