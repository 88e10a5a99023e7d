/*
 * Delivers sent messages between window procedures. A send to a window of the calling thread calls
 * its procedure directly. A send to another thread pushes a shared SentMessage onto that thread's
 * sent queue, then waits on the sender's own queue condition until the receiver marks it done.
 * While waiting, a sender without SMTO_BLOCK handles messages sent to its own thread, so two
 * threads sending to each other both progress. Each receiver keeps a stack of the messages it is
 * answering, which InSendMessage and ReplyMessage consult.
 */
#include <algorithm>
#include <chrono>

#include "base/base.h"
#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "user/messages.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "winerror.h"

namespace vwin::user {
namespace {

struct Target {
  ProcRef proc;
  DWORD thread_id = 0;
};

// Copies the procedure, its charset and the owning thread under the lock, so the call itself runs
// unlocked; a destroyed or unknown window gives false.
bool target_of(HWND hwnd, Target& target) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window || window->life == Life::destroyed) return false;
  target.proc = ProcRef{window->proc, window->proc_unicode ? Charset::unicode : Charset::ansi};
  target.thread_id = window->thread_id;
  return true;
}

// Only the first answer counts: once ReplyMessage has set done, the procedure's return value is
// dropped. Notify messages have no sender and nobody to wake.
void finish(SentMessage& message, LRESULT result) {
  if (!message.sender) return;
  std::lock_guard lock(message.sender->mutex);
  if (message.done) return;
  message.result = result;
  message.done = true;
  message.sender->wake.notify_all();
}

// Waits until woken or `remaining_ms` of machine time passed. The answer comes from another thread,
// which the instant clock cannot foresee: it looks again now and then, each look a step of the clock.
void wait_for_answer(ThreadQueue& self, std::unique_lock<std::mutex>& lock, std::uint64_t remaining_ms) {
  if (clock::mode() == clock::Mode::real) {
    self.wake.wait_for(lock, std::chrono::milliseconds(remaining_ms));
    return;
  }
  // Instant clock: wait at most one real step; if nobody answered, unlock and advance the clock by
  // that step, so the caller's loop sees less time left and its deadline can come.
  const std::uint64_t step = std::min(remaining_ms, clock::kLookAgainMs);
  if (self.wake.wait_for(lock, std::chrono::milliseconds(step)) == std::cv_status::no_timeout) return;
  lock.unlock();
  clock::sleep_ms(step);
}

// Queues the message for the other thread and waits for its answer. `limit` 0 waits without end.
bool send_to_other_thread(const std::shared_ptr<ThreadQueue>& target, const std::shared_ptr<SentMessage>& message,
                          UINT flags, UINT limit) {
  ThreadQueue& self = this_queue();
  {
    std::lock_guard lock(target->mutex);
    // A queue whose thread has ended takes nothing; the caller reports this as a timeout.
    if (!target->alive) return false;
    target->sent.push_back(message);
    target->wake.notify_all();
  }
  const std::uint64_t deadline = clock::now_ms() + limit;
  for (;;) {
    // Messages sent to this thread are handled before each check, and if more arrived meanwhile
    // the loop handles them instead of sleeping.
    if (!(flags & SMTO_BLOCK)) process_sent_messages(self);
    std::unique_lock lock(self.mutex);
    if (message->done) return true;
    if (!(flags & SMTO_BLOCK) && !self.sent.empty()) continue;
    if (limit == 0) {
      self.wake.wait(lock);
    } else if (clock::now_ms() >= deadline) {
      // The own queue's lock is dropped before the target's is taken, so the two are never held
      // together; removing the message keeps it from being handled after the sender gave up, if it
      // is still queued.
      lock.unlock();
      std::lock_guard target_lock(target->mutex);
      std::erase(target->sent, message);
      return false;
    } else {
      wait_for_answer(self, lock, deadline - clock::now_ms());
    }
  }
}

}  // namespace

LRESULT call_window(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset) {
  Target target;
  if (!target_of(hwnd, target)) return 0;
  return call_proc(target.proc, hwnd, message, wparam, lparam, charset);
}

// Takes one message at a time under the queue lock and runs it unlocked, so the procedure may
// itself send or receive; the receiving stack is pushed around the call so nested receives unwind
// in order.
void process_sent_messages(ThreadQueue& queue) {
  for (;;) {
    std::shared_ptr<SentMessage> message;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.sent.empty()) return;
      message = queue.sent.front();
      queue.sent.pop_front();
    }
    queue.receiving.push_back(message);
    const LRESULT result =
        call_window(message->hwnd, message->message, message->wparam, message->lparam, message->charset);
    queue.receiving.pop_back();
    finish(*message, result);
  }
}

bool send_message_timeout(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset, UINT flags,
                          UINT timeout, LRESULT* result) {
  if (result) *result = 0;
  Target target;
  if (!target_of(hwnd, target)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // Same thread: a direct call, with no queue and no timeout.
  if (target.thread_id == GetCurrentThreadId()) {
    const LRESULT answer = call_proc(target.proc, hwnd, message, wparam, lparam, charset);
    if (result) *result = answer;
    return true;
  }
  auto queue = queue_of_thread(target.thread_id);
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wparam = wparam;
  sent->lparam = lparam;
  sent->charset = charset;
  sent->sender = this_queue_ptr();
  if (!queue || !send_to_other_thread(queue, sent, flags, timeout)) {
    // A missing queue is reported as an invalid handle; any other failure, a dead queue included,
    // as a timeout.
    SetLastError(queue ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (result) *result = sent->result;
  return true;
}

LRESULT send_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset) {
  LRESULT result = 0;
  // Timeout 0 waits without end; a failed send yields 0.
  send_message_timeout(hwnd, message, wparam, lparam, charset, SMTO_NORMAL, 0, &result);
  return result;
}

}  // namespace vwin::user

using vwin::user::Charset;

namespace {

std::vector<HWND> top_level_windows() {
  vwin::user::UserLock lock(vwin::user::user_mutex());
  auto desktop = vwin::user::find_window(vwin::user::desktop_window());
  // A copy of the list, so the messages go out without the user lock held.
  return desktop ? desktop->children : std::vector<HWND>{};
}

LRESULT send_timeout(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset, UINT flags, UINT timeout,
                     PDWORD_PTR result) {
  // Broadcast sends to each top-level window in turn, each with the full timeout, discards the
  // answers and always reports success.
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : top_level_windows())
      vwin::user::send_message_timeout(top, message, wparam, lparam, charset, flags, timeout, nullptr);
    if (result) *result = 0;
    return TRUE;
  }
  LRESULT answer = 0;
  const bool sent = vwin::user::send_message_timeout(hwnd, message, wparam, lparam, charset, flags, timeout, &answer);
  if (result) *result = static_cast<DWORD_PTR>(answer);
  return sent ? TRUE : FALSE;
}

BOOL send_notify(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset) {
  if (hwnd == HWND_BROADCAST) {
    // Broadcast posts instead of sending.
    for (HWND top : top_level_windows()) vwin::user::post_message(top, message, wparam, lparam, charset);
    return TRUE;
  }
  vwin::user::WindowPtr window = vwin::user::get_window(hwnd);
  if (!window) return FALSE;
  if (window->thread_id == GetCurrentThreadId()) {
    vwin::user::call_window(hwnd, message, wparam, lparam, charset);
    return TRUE;
  }
  auto queue = vwin::user::queue_of_thread(window->thread_id);
  if (!queue) return FALSE;
  // No sender: finish and ReplyMessage do nothing for it, and this call returns at once.
  auto sent = std::make_shared<vwin::user::SentMessage>();
  *sent = vwin::user::SentMessage{hwnd, message, wparam, lparam, charset, 0, false, nullptr};
  std::lock_guard lock(queue->mutex);
  queue->sent.push_back(std::move(sent));
  queue->wake.notify_all();
  return TRUE;
}

}  // namespace

extern "C" {

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == HWND_BROADCAST) return send_timeout(hWnd, Msg, wParam, lParam, Charset::ansi, SMTO_NORMAL, 0, nullptr);
  return vwin::user::send_message(hWnd, Msg, wParam, lParam, Charset::ansi);
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == HWND_BROADCAST) return send_timeout(hWnd, Msg, wParam, lParam, Charset::unicode, SMTO_NORMAL, 0, nullptr);
  return vwin::user::send_message(hWnd, Msg, wParam, lParam, Charset::unicode);
}

LRESULT WINAPI SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                                   PDWORD_PTR lpdwResult) {
  return send_timeout(hWnd, Msg, wParam, lParam, Charset::ansi, fuFlags, uTimeout, lpdwResult);
}

LRESULT WINAPI SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                                   PDWORD_PTR lpdwResult) {
  return send_timeout(hWnd, Msg, wParam, lParam, Charset::unicode, fuFlags, uTimeout, lpdwResult);
}

BOOL WINAPI SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return send_notify(hWnd, Msg, wParam, lParam, Charset::ansi);
}

BOOL WINAPI SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return send_notify(hWnd, Msg, wParam, lParam, Charset::unicode);
}

BOOL WINAPI InSendMessage() {
  return vwin::user::this_queue().receiving.empty() ? FALSE : TRUE;
}

BOOL WINAPI ReplyMessage(LRESULT lResult) {
  auto& receiving = vwin::user::this_queue().receiving;
  if (receiving.empty()) return FALSE;
  auto& message = *receiving.back();
  // Answers the innermost message being received and wakes its sender while the procedure runs on;
  // false when not receiving, for notify messages, or when already answered.
  if (!message.sender || message.done) return FALSE;
  std::lock_guard lock(message.sender->mutex);
  message.result = lResult;
  message.done = true;
  message.sender->wake.notify_all();
  return TRUE;
}

}  // extern "C"
