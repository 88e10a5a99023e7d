/*
 * Keeps one message queue per thread in a process-wide map keyed by thread id. this_queue_ptr
 * makes a thread's queue on first use and keeps it in a thread_local holder. At thread exit the
 * holder's destructor marks the queue dead, releases every thread blocked on a message sent to it,
 * drops it from the map and discards that thread's windows. Other threads reach queues through
 * queue_of_thread and all_queues, which hand out shared pointers, so a queue lives on for whoever
 * still holds one.
 */
#include "user/thread_queue.h"

#include <map>

#include "processthreadsapi.h"
#include "user/window_life.h"

namespace vwin::user {
namespace {

// The map holds one reference to each queue; the mutex guards the map only, not the queues.
struct Registry {
  std::mutex mutex;
  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

Registry& registry() {
  static Registry* instance = new Registry;  // outlives the threads that end during exit
  return *instance;
}

// Ends the queue with its thread: senders waiting on it get 0, its windows are discarded.
void end_queue(const std::shared_ptr<ThreadQueue>& queue) {
  std::deque<std::shared_ptr<SentMessage>> abandoned;
  {
    std::lock_guard lock(queue->mutex);
    queue->alive = false;
    // Swapped out under the queue's lock so the senders can be woken after that lock is released.
    abandoned.swap(queue->sent);
  }
  for (const auto& message : abandoned) {
    // Messages without a sender were sent with no one waiting, so there is no one to wake.
    if (!message->sender) continue;
    std::lock_guard lock(message->sender->mutex);
    message->done = true;
    message->sender->wake.notify_all();
  }
  {
    std::lock_guard lock(registry().mutex);
    // Removed from the map before the windows go, so later lookups of this thread return nullptr.
    registry().queues.erase(queue->thread_id());
  }
  discard_windows_of_thread(queue->thread_id());
}

struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (queue) end_queue(queue);
  }
};

// Its destructor runs when the thread ends, which is what ties a queue's end to its thread's.
thread_local QueueHolder t_holder;

}  // namespace

void ThreadQueue::notify() {
  std::lock_guard lock(mutex);
  wake.notify_all();
}

std::shared_ptr<ThreadQueue> this_queue_ptr() {
  // Made lazily, so a thread that never touches the window system has no queue and no map entry.
  if (!t_holder.queue) {
    t_holder.queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
    std::lock_guard lock(registry().mutex);
    registry().queues[t_holder.queue->thread_id()] = t_holder.queue;
  }
  return t_holder.queue;
}

ThreadQueue& this_queue() {
  return *this_queue_ptr();
}

std::shared_ptr<ThreadQueue> queue_of_thread(DWORD thread_id) {
  std::lock_guard lock(registry().mutex);
  auto it = registry().queues.find(thread_id);
  return it == registry().queues.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ThreadQueue>> all_queues() {
  std::lock_guard lock(registry().mutex);
  std::vector<std::shared_ptr<ThreadQueue>> result;
  for (const auto& [id, queue] : registry().queues) result.push_back(queue);
  return result;
}

}  // namespace vwin::user
