// Retrieving messages: sent messages are processed first, then posted messages, input, the quit
// request, WM_PAINT and WM_TIMER come out in that order, as on the platform.
#include <chrono>

#include "base/base.h"
#include "user/automation_hooks.h"
#include "user/input_routing.h"
#include "user/input_state.h"
#include "user/messages.h"
#include "user/paint.h"
#include "user/timers.h"
#include "user/window.h"

namespace vwin::user {
namespace {

// The window and message range that one retrieval asks for, checked against each candidate message
// in turn.
struct Filter {
  HWND hwnd = nullptr;
  UINT first = 0;
  UINT last = 0;

  // A null filter window matches every message, the handle -1 matches only messages with no window
  // (such as those posted to the thread), and any other handle matches itself and its descendants.
  bool window(HWND target) const {
    if (!hwnd) return true;
    if (hwnd == reinterpret_cast<HWND>(-1)) return target == nullptr;
    return target == hwnd || is_descendant(hwnd, target);
  }
  // Both bounds zero means no range filter; otherwise both ends are inclusive, so first == last
  // selects exactly one message. A range with first above last matches nothing unless both are
  // zero.
  bool message(UINT value) const { return (first == 0 && last == 0) || (value >= first && value <= last); }
};

bool is_char_message(UINT message) {
  return message == WM_CHAR || message == WM_DEADCHAR || message == WM_SYSCHAR || message == WM_SYSDEADCHAR;
}

// A character posted in one character set and retrieved in the other.
void convert_char(MSG& msg, Charset from, Charset to) {
  // Only character messages carry a character in wParam; every other message keeps its parameters
  // whatever the two character sets are.
  if (!is_char_message(msg.message) || from == to) return;
  if (is_unicode(to)) {
    // Only the low byte of wParam is converted, as a single ANSI character; an empty conversion
    // result gives 0.
    const char byte = static_cast<char>(msg.wParam & 0xFF);
    const std::u16string wide = ansi_to_wide(std::string_view(&byte, 1));
    msg.wParam = wide.empty() ? 0 : wide[0];
  } else {
    // The other direction keeps the low 16 bits as one UTF-16 unit and takes the first byte of its
    // ANSI form, going through unsigned char so bytes above 0x7F do not sign-extend.
    const char16_t unit = static_cast<char16_t>(msg.wParam & 0xFFFF);
    const std::string bytes = wide_to_ansi(std::u16string_view(&unit, 1));
    msg.wParam = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
  }
}

// Posted messages are scanned oldest first and the first one passing the filter is taken, so a
// filtered call can take a later message while earlier ones stay queued. Only the copy is
// converted; the queued entry keeps its posting set, so a peek without removal sees the same
// converted value again.
bool take_posted(ThreadQueue& queue, const Filter& filter, bool remove, MSG& out, Charset charset) {
  std::lock_guard lock(queue.mutex);
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!filter.message(it->msg.message) || !filter.window(it->msg.hwnd)) continue;
    out = it->msg;
    convert_char(out, it->charset, charset);
    // Erasing invalidates the iterator, which is why the function returns straight after it.
    if (remove) queue.posted.erase(it);
    return true;
  }
  return false;
}

// Input is routed only when the range admits at least one of these keyboard or mouse messages; a
// filter for WM_TIMER alone never touches the input queue.
bool is_input_range(const Filter& filter) {
  return filter.message(WM_KEYDOWN) || filter.message(WM_KEYUP) || filter.message(WM_SYSKEYDOWN) ||
         filter.message(WM_MOUSEMOVE) || filter.message(WM_LBUTTONDOWN) || filter.message(WM_LBUTTONUP) ||
         filter.message(WM_NCLBUTTONDOWN);
}

// Events are handled from the front one at a time, with the mutex released during routing because
// routing sends messages to window procedures. An event whose routed message falls outside the
// filter stops the search, so nothing queued behind it is looked at and input stays in order.
bool take_input(ThreadQueue& queue, const Filter& filter, bool remove, MSG& out) {
  if (!is_input_range(filter)) return false;
  for (;;) {
    InputEvent event;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.input.empty()) return false;
      event = queue.input.front();
    }
    MSG msg{};
    const Routed routed = route_input(queue, event, msg, remove);
    if (routed == Routed::message && (!filter.window(msg.hwnd) || !filter.message(msg.message))) return false;
    // A discarded event is dropped even when peeking, so the loop moves on to the next one; a
    // routed message is popped only on removal. The emptiness test is repeated because the lock
    // was released while routing.
    if (remove || routed == Routed::discarded) {
      std::lock_guard lock(queue.mutex);
      if (!queue.input.empty()) queue.input.pop_front();
    }
    if (routed == Routed::message) {
      out = msg;
      return true;
    }
  }
}

// The quit request is a flag rather than a queued message: it comes out only when posted messages
// and input yielded nothing matching, with a null window and the exit code in wParam, and a peek
// leaves the flag set.
bool take_quit(ThreadQueue& queue, const Filter& filter, bool remove, MSG& out) {
  std::lock_guard lock(queue.mutex);
  if (!queue.quit_pending || !filter.message(WM_QUIT)) return false;
  out = MSG{};
  out.message = WM_QUIT;
  out.wParam = static_cast<WPARAM>(queue.quit_code);
  if (remove) queue.quit_pending = false;
  return true;
}

bool take_paint(ThreadQueue& queue, const Filter& filter, MSG& out) {
  // WM_PAINT is generated on demand and nothing is removed here whatever remove says; the -1
  // filter excludes it because a paint message names a window.
  if (!filter.message(WM_PAINT) || filter.hwnd == reinterpret_cast<HWND>(-1)) return false;
  const HWND hwnd = window_needing_paint(queue.thread_id(), filter.hwnd);
  if (!hwnd) return false;
  out = MSG{};
  out.hwnd = hwnd;
  out.message = WM_PAINT;
  return true;
}

// Sent messages are dispatched on every call before anything queued is examined. The sources are
// then tried in the fixed order posted, input, quit, paint, timer, and the first that yields a
// message stops the rest. The result is stamped with the current clock time and cursor position,
// which are also kept for GetMessageTime and GetMessagePos.
bool fetch(ThreadQueue& queue, const Filter& filter, bool remove, MSG& out, Charset charset) {
  process_sent_messages(queue);
  const bool found = take_posted(queue, filter, remove, out, charset) || take_input(queue, filter, remove, out) ||
                     take_quit(queue, filter, remove, out) || take_paint(queue, filter, out) ||
                     (filter.message(WM_TIMER) && due_timer_message(queue, filter.hwnd, out, remove));
  if (found) {
    ++queue.retrieved;
    out.time = static_cast<DWORD>(clock::now_ms());
    out.pt = cursor_position();
    queue.message_time = out.time;
    queue.message_pos = out.pt;
  }
  return found;
}

bool has_work(ThreadQueue& queue) {
  std::lock_guard lock(queue.mutex);
  return !queue.posted.empty() || !queue.input.empty() || !queue.sent.empty() || queue.quit_pending;
}

// Nothing to retrieve: let the idle hook act, or move the instant clock to the next timer, or wait.
void idle(ThreadQueue& queue) {
  // With no idle hook, message_loop_idle may handle the idle time itself; when it returns true the
  // caller simply fetches again.
  if (!queue.idle_hook && message_loop_idle(queue)) return;
  if (queue.idle_hook) {
    const IdleHook hook = queue.idle_hook;
    const bool acted = hook();
    // What the hook did may have ended the loop that waits here (a dialog it closed): a null message
    // lets that loop look at its state again.
    if (acted) {
      post_thread_message(queue.thread_id(), WM_NULL, 0, 0, Charset::unicode);
      return;
    }
  }
  // In instant clock mode a pending timer is reached through clock::sleep_ms instead of a wait on
  // the queue; a timer already due sleeps nothing, and the next fetch finds it.
  const auto due = next_timer_due(queue);
  const std::uint64_t now = clock::now_ms();
  if (due && clock::mode() == clock::Mode::instant) {
    if (*due > now) clock::sleep_ms(*due - now);
    return;
  }
  // News is checked under the same lock that the wait releases, so anything that arrived after
  // fetch returns at once instead of being waited through.
  std::unique_lock lock(queue.mutex);
  const auto has_news = [&queue] {
    return !queue.posted.empty() || !queue.input.empty() || !queue.sent.empty() || queue.quit_pending;
  };
  if (has_news()) return;
  if (due) {
    // A due time that has already passed gives a zero wait. Spurious wakeups do no harm because
    // every caller loops back to fetch.
    queue.wake.wait_for(lock, std::chrono::milliseconds(*due > now ? *due - now : 0));
  } else if (queue.idle_hook) {
    // The hook waits for something another thread or process may do: look again soon. A look that
    // found nothing has let that much machine time pass, also in instant mode.
    if (queue.wake.wait_for(lock, std::chrono::milliseconds(clock::kLookAgainMs), has_news)) return;
    lock.unlock();
    if (clock::mode() == clock::Mode::instant) clock::sleep_ms(clock::kLookAgainMs);
  } else {
    // With no timer and no hook, this blocks until the queue's condition variable is signalled.
    queue.wake.wait(lock);
  }
}

}  // namespace

// Only the PM_REMOVE bit of remove is looked at. A null msg still consumes the message when
// removing.
bool peek_message(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove, Charset charset) {
  MSG found{};
  if (!fetch(this_queue(), Filter{hwnd, first, last}, remove & PM_REMOVE, found, charset)) return false;
  if (msg) *msg = found;
  return true;
}

// Alternates fetch and idle until a message passes the filter, always removing it. WM_QUIT is
// still copied out, so its wParam gives the exit code, and it is the only message that makes the
// result false.
bool get_message(MSG* msg, HWND hwnd, UINT first, UINT last, Charset charset) {
  ThreadQueue& queue = this_queue();
  MSG found{};
  while (!fetch(queue, Filter{hwnd, first, last}, true, found, charset)) idle(queue);
  if (msg) *msg = found;
  return found.message != WM_QUIT;
}

// Returns without taking anything once something is queued, any window of the thread needs paint,
// or a timer is due; sent messages are dispatched on the way. No filter applies here.
void wait_for_message() {
  ThreadQueue& queue = this_queue();
  for (;;) {
    process_sent_messages(queue);
    if (has_work(queue) || window_needing_paint(queue.thread_id(), nullptr)) return;
    const auto due = next_timer_due(queue);
    if (due && *due <= clock::now_ms()) return;
    idle(queue);
  }
}

}  // namespace vwin::user

using vwin::user::Charset;

extern "C" {

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  return vwin::user::peek_message(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, Charset::ansi);
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  return vwin::user::peek_message(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, Charset::unicode);
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  return vwin::user::get_message(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, Charset::ansi);
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  return vwin::user::get_message(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, Charset::unicode);
}

BOOL WINAPI WaitMessage() {
  vwin::user::wait_for_message();
  return TRUE;
}

// Paint and timer state are checked after the lock is released. The same masked bits fill both the
// high and the low word; for example, flags of QS_POSTMESSAGE with one posted message gives that
// bit in each half.
DWORD WINAPI GetQueueStatus(UINT flags) {
  auto& queue = vwin::user::this_queue();
  DWORD status = 0;
  {
    std::lock_guard lock(queue.mutex);
    if (!queue.posted.empty()) status |= QS_POSTMESSAGE;
    if (!queue.input.empty()) status |= QS_INPUT;
    if (!queue.sent.empty()) status |= QS_SENDMESSAGE;
  }
  if (vwin::user::window_needing_paint(queue.thread_id(), nullptr)) status |= QS_PAINT;
  const auto due = vwin::user::next_timer_due(queue);
  if (due && *due <= vwin::clock::now_ms()) status |= QS_TIMER;
  status &= flags;
  return (status << 16) | status;
}

DWORD WINAPI GetMessagePos() {
  const POINT pos = vwin::user::this_queue().message_pos;
  // MAKELONG keeps the low 16 bits of each coordinate, x in the low word and y in the high word,
  // so negative coordinates come back as 16-bit two's complement.
  return static_cast<DWORD>(MAKELONG(pos.x, pos.y));
}

LONG WINAPI GetMessageTime() {
  return static_cast<LONG>(vwin::user::this_queue().message_time);
}

}  // extern "C"
