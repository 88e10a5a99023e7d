/*
 * Shared fixture and helpers for the user tests. The constructor clears logged events, recorded
 * message boxes and the thread's idle hook. The destructor destroys the thread's windows, empties
 * the message queue and resets the key states and capture, so the next test starts clean.
 * run_modal runs test steps once from inside a modal loop by way of a one-shot idle hook and then
 * ends the dialogs still open.
 */
#include "user_fixture.h"

#include <vector>

#include "automation/automation.h"
#include "processthreadsapi.h"
#include "user/dialog.h"
#include "user/thread_queue.h"

namespace vwin::user::testing {
namespace {

// Returning TRUE keeps the enumeration going.
BOOL CALLBACK collect(HWND hwnd, LPARAM lparam) {
  reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(hwnd);
  return TRUE;
}

void destroy_thread_windows() {
  std::vector<HWND> windows;
  // Windows are collected first so that the enumerated list does not change while it is walked.
  // IsWindow skips any window destroyed along with one destroyed earlier.
  EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

void drain_queue() {
  MSG msg;
  // Removes every posted message. Queued input, timers and a pending quit are then cleared
  // directly under the queue's mutex.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  auto& queue = this_queue();
  std::lock_guard lock(queue.mutex);
  queue.input.clear();
  queue.timers.clear();
  queue.quit_pending = false;
}

}  // namespace

void end_all_dialogs(INT_PTR result) {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
  for (HWND hwnd : windows)
    if (is_dialog_window(hwnd) && !dialog_info(hwnd)->ended) EndDialog(hwnd, result);
}

INT_PTR run_modal(const std::function<INT_PTR()>& open, const std::function<void()>& steps) {
  auto& queue = this_queue();
  // The hook clears itself before running the steps, so it fires once even if the steps go idle
  // again in nested loops. The steps are copied into the hook, which lives in the thread's queue.
  queue.idle_hook = [&queue, steps] {
    queue.idle_hook = nullptr;
    steps();
    end_all_dialogs(-2);
    return true;
  };
  const INT_PTR result = open();
  // Cleared again in case `open` returned without going idle, so no stale hook fires in a later
  // loop.
  queue.idle_hook = nullptr;
  return result;
}

UserTest::UserTest() {
  clear_logged_events();
  clear_message_boxes();
  this_queue().idle_hook = nullptr;
}

UserTest::~UserTest() {
  this_queue().idle_hook = nullptr;
  destroy_thread_windows();
  drain_queue();
  this_queue().keys.fill(0);
  if (GetCapture()) ReleaseCapture();
}

const WCHAR* UserTest::plain_class() {
  // Registration happens once per process through the function-local static. On failure, every
  // later call returns nullptr. CS_DBLCLKS makes its windows receive double-click messages.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.lpszClassName = u"VwinTestPlain";
    wc.style = CS_DBLCLKS;
    return RegisterClassExW(&wc) != 0;
  }();
  return registered ? u"VwinTestPlain" : nullptr;
}

HWND UserTest::create_top(const WCHAR* title, DWORD style) {
  return CreateWindowExW(0, plain_class(), title, style, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

HWND UserTest::create_child(HWND parent, int id, const WCHAR* class_name, DWORD style, const WCHAR* text) {
  // For a child window, the HMENU argument carries the control id.
  return CreateWindowExW(0, class_name ? class_name : plain_class(), text, style, 10, 10, 100, 24, parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

std::u16string text_of(HWND hwnd) {
  WCHAR buffer[512]{};
  // Text longer than 511 characters is cut off by the buffer.
  const int length = GetWindowTextW(hwnd, buffer, 512);
  return std::u16string(buffer, static_cast<std::size_t>(length));
}

}  // namespace vwin::user::testing
