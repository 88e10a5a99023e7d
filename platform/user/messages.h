// Sending, posting and retrieving messages.
#pragma once

#include <cstdint>

#include "user/thread_queue.h"
#include "user/window_proc.h"
#include "winuser.h"

namespace vwin::user {

// SendMessage: calls the window procedure directly on the window's thread, or queues the message for
// the window's thread and waits, processing messages sent to this thread meanwhile.
LRESULT send_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset = Charset::unicode);
// The same with a limit in milliseconds (0: none); false with ERROR_TIMEOUT when it runs out.
bool send_message_timeout(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset, UINT flags,
                          UINT timeout, LRESULT* result);
// Calls the procedure of a window of this thread.
LRESULT call_window(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset);
// Processes the messages other threads have sent to this thread.
void process_sent_messages(ThreadQueue& queue);

bool post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset);
bool post_thread_message(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam, Charset charset);

// PeekMessage; `remove` holds PM_REMOVE.
bool peek_message(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove, Charset charset);
// GetMessage: waits (running the thread's idle hook and advancing the instant clock to the next
// timer) until a message arrives. Returns false for WM_QUIT.
bool get_message(MSG* msg, HWND hwnd, UINT first, UINT last, Charset charset);
// Waits until the queue has something, as WaitMessage.
void wait_for_message();

LRESULT dispatch_message(const MSG* msg, Charset charset);

}  // namespace vwin::user
