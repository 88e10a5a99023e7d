/*
 * Gives each test a fresh application object, message boxes and event log. Steps hooks the thread
 * queue's idle moment, so scripted actions run while a modal loop waits. The destructor destroys
 * the thread's windows and empties the queue, so nothing carries over into the next test.
 */
#include "classlib_fixture.h"

#include <gtest/gtest.h>

#include "automation/automation.h"
#include "base/base.h"
#include "user/user.h"

namespace vwin::classlib::testing {
namespace {

TestApp g_app;

BOOL CALLBACK collect(HWND hwnd, LPARAM lparam) {
  reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(hwnd);
  return TRUE;
}

void destroy_thread_windows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
  // All windows are collected first. IsWindow skips any that were already destroyed along with a
  // parent.
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

void drain_queue() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  // Besides the posted messages, the simulated input, timers and pending quit are cleared under
  // the queue's mutex.
  auto& queue = user::this_queue();
  std::lock_guard lock(queue.mutex);
  queue.input.clear();
  queue.timers.clear();
  queue.quit_pending = false;
}

// Ends the active dialog of the library (its loop), or the window system's own.
void end_active_dialog() {
  vwin::user::cancel_menu();
  const HWND active = GetActiveWindow();
  // A library dialog is ended through CDialog::EndDialog so its loop sees ended_; any other active
  // window goes to the window system's EndDialog.
  if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(active)))
    dialog->EndDialog(-2);
  else if (active)
    EndDialog(active, -2);
}

}  // namespace

TestApp& test_app() {
  return g_app;
}

Steps::Steps(std::vector<Step> steps) : steps_(std::move(steps)) {
  user::this_queue().idle_hook = [this] { return run_step(); };
}

Steps::~Steps() {
  user::this_queue().idle_hook = nullptr;
}

bool Steps::run_step() {
  if (next_ < steps_.size()) {
    // Moved on before the step runs: a step that opens a modal loop lets the next ones run inside it.
    const std::size_t index = next_++;
    if (steps_[index]()) return true;
    // A step that returns false is tried again at the next idle, unless it ran later steps inside
    // a nested loop and so moved next_ on.
    if (next_ == index + 1) next_ = index;
    return false;
  }
  ADD_FAILURE() << "the steps ended while a dialog was still open";
  // With idle_after_end_ at 1, 2 and 3 the active dialog is ended; the fourth idle after the steps
  // run out returns false.
  if (++idle_after_end_ > 3) return false;
  end_active_dialog();
  return true;
}

Steps::Step act(std::function<void()> action) {
  return [action = std::move(action)] {
    action();
    return true;
  };
}

ClasslibTest::ClasslibTest(const vwin::testing::MachineSpec& spec) : MachineTest(spec) {
  user::clear_message_boxes();
  user::clear_logged_events();
  user::this_queue().idle_hook = nullptr;
  g_app.init = nullptr;
  g_app.m_pMainWnd = nullptr;
}

ClasslibTest::~ClasslibTest() {
  user::this_queue().idle_hook = nullptr;
  g_app.m_pMainWnd = nullptr;
  // The windows are destroyed before the queue is drained, so messages their destruction posts are
  // drained too.
  destroy_thread_windows();
  drain_queue();
  user::this_queue().keys.fill(0);
}

std::vector<std::string> message_box_texts() {
  std::vector<std::string> texts;
  for (const auto& box : user::shown_message_boxes()) texts.push_back(to_utf8(box.text));
  return texts;
}

std::string active_title() {
  char title[256]{};
  GetWindowTextA(GetActiveWindow(), title, 256);
  return title;
}

}  // namespace vwin::classlib::testing
