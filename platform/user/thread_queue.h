// The message queue of a thread: messages posted to it, input events waiting to be turned into
// keyboard and mouse messages, messages sent to it by other threads, its timers, the quit request, and
// its focus, active window and keyboard state. A queue is made on first use by its thread and
// ends with it; the windows of a thread that ends go with it, without messages, as on the platform.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "user/window_proc.h"
#include "winuser.h"

namespace vwin::user {

struct PostedMessage {
  MSG msg{};
  Charset charset = Charset::unicode;
};

enum class InputKind { key_down, key_up, mouse_move, button_down, button_up };
enum class MouseButton { left, right, middle };

// An input event as it comes from the keyboard or the mouse, before it is routed to a window.
struct InputEvent {
  InputKind kind = InputKind::key_down;
  UINT vk = 0;
  WCHAR character = 0;  // the character of a VK_PACKET key
  POINT point{};        // screen position of a mouse event
  MouseButton button = MouseButton::left;
};

class ThreadQueue;

// A message sent to a window of another thread, waiting for that thread to process it.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  Charset charset = Charset::unicode;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;  // nullptr for SendNotifyMessage: no one waits
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  std::uint64_t due = 0;  // machine clock, ms
  TIMERPROC proc = nullptr;
};

// Runs when the thread's message loop has nothing to do. Returns true when it did something (the loop
// then looks at the queue again) and false when it waits for something else to happen.
using IdleHook = std::function<bool()>;

// The program's own handling of a retrieved message before it is dispatched (a class library's
// PreTranslateMessage chain, which ends in IsDialogMessage): true when the message was handled. Loops
// that process messages on the program's behalf (the simulator's) use it as the program's loop would.
using MessageFilter = std::function<bool(MSG*)>;

class ThreadQueue {
 public:
  explicit ThreadQueue(DWORD thread_id) : thread_id_(thread_id) {}
  DWORD thread_id() const { return thread_id_; }
  void notify();

  // Guarded by `mutex`: what other threads add.
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<PostedMessage> posted;
  std::deque<InputEvent> input;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit_pending = false;
  int quit_code = 0;
  bool alive = true;

  // The thread's own: touched only by the thread itself.
  std::array<BYTE, 256> keys{};  // synchronous key state: 0x80 down, 0x01 toggled
  HWND focus = nullptr;
  HWND active = nullptr;
  std::vector<std::shared_ptr<SentMessage>> receiving;  // sent messages being processed, innermost last
  std::uint64_t retrieved = 0;                          // messages retrieved so far
  DWORD message_time = 0;
  POINT message_pos{};
  WCHAR packet_character = 0;  // of the last VK_PACKET key message retrieved
  IdleHook idle_hook;
  MessageFilter message_filter;
  // The last button press, to recognise double clicks.
  HWND last_click_window = nullptr;
  UINT last_click_message = 0;
  std::uint64_t last_click_time = 0;
  POINT last_click_point{};

 private:
  DWORD thread_id_;
};

ThreadQueue& this_queue();
std::shared_ptr<ThreadQueue> this_queue_ptr();
// The queue of a thread of this process; nullptr when the thread has none.
std::shared_ptr<ThreadQueue> queue_of_thread(DWORD thread_id);
// Every queue (for broadcasts and for finding the foreground thread).
std::vector<std::shared_ptr<ThreadQueue>> all_queues();

}  // namespace vwin::user
