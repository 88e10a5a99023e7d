/*
 * Puts messages into a thread's queue without waiting for them to be handled. post_message sends a
 * window's message to the queue of the thread that owns the window, a null window to the caller's
 * own queue, and HWND_BROADCAST to each top-level window. post_thread_message targets a thread
 * directly. enqueue appends under the queue's mutex and wakes its waiters, and refuses a queue no
 * longer alive. PostQuitMessage sets a flag and code on the caller's queue instead of adding an
 * entry.
 */
#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "user/messages.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// System messages whose parameters carry pointers cannot be posted.
bool carries_pointer(UINT message) {
  // The listed messages are refused with ERROR_MESSAGE_SYNC_ONLY before any queue is touched.
  switch (message) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_GETTEXT:
    case WM_SETTEXT:
    case WM_GETMINMAXINFO:
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_COPYDATA:
    case WM_HELP:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case EM_REPLACESEL:
    case EM_GETLINE:
      return true;
    default:
      return false;
  }
}

bool enqueue(const std::shared_ptr<ThreadQueue>& queue, const MSG& msg, Charset charset) {
  std::lock_guard lock(queue->mutex);
  // A queue whose thread has stopped accepting messages refuses, and the caller reports an error.
  if (!queue->alive) return false;
  queue->posted.push_back(PostedMessage{msg, charset});
  // notify_all wakes every thread waiting on this queue.
  queue->wake.notify_all();
  return true;
}

MSG make_msg(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Time and cursor point stay zero.
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wparam;
  msg.lParam = lparam;
  return msg;
}

}  // namespace

bool post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset charset) {
  if (carries_pointer(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return false;
  }
  // A null window posts a thread message to the caller's own queue.
  if (!hwnd) return enqueue(this_queue_ptr(), make_msg(nullptr, message, wparam, lparam), charset);
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      UserLock lock(user_mutex());
      if (WindowPtr desktop = find_window(desktop_window())) tops = desktop->children;
    }
    for (HWND top : tops) post_message(top, message, wparam, lparam, charset);
    return true;
  }
  WindowPtr window = get_window(hwnd);
  if (!window) return false;
  auto queue = queue_of_thread(window->thread_id);
  // A missing or dead queue is reported as an invalid window handle.
  if (!queue || !enqueue(queue, make_msg(hwnd, message, wparam, lparam), charset)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

bool post_thread_message(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam, Charset charset) {
  if (carries_pointer(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return false;
  }
  // The calling thread uses its own queue directly; other threads are looked up.
  auto queue = thread_id == GetCurrentThreadId() ? this_queue_ptr() : queue_of_thread(thread_id);
  if (!queue || !enqueue(queue, make_msg(nullptr, message, wparam, lparam), charset)) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return false;
  }
  return true;
}

}  // namespace vwin::user

using vwin::user::Charset;

extern "C" {

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return vwin::user::post_message(hWnd, Msg, wParam, lParam, Charset::ansi) ? TRUE : FALSE;
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return vwin::user::post_message(hWnd, Msg, wParam, lParam, Charset::unicode) ? TRUE : FALSE;
}

BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return vwin::user::post_thread_message(idThread, Msg, wParam, lParam, Charset::ansi) ? TRUE : FALSE;
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return vwin::user::post_thread_message(idThread, Msg, wParam, lParam, Charset::unicode) ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int nExitCode) {
  auto& queue = vwin::user::this_queue();
  std::lock_guard lock(queue.mutex);
  // Flag and code only, so a second call replaces the exit code instead of queueing a second quit.
  queue.quit_pending = true;
  queue.quit_code = nExitCode;
  queue.wake.notify_all();
}

}  // extern "C"
