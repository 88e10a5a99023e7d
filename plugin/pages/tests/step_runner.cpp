/*
 * Hooks RunNext into the thread queue's idle callback for the runner's lifetime, so each idle call
 * runs one step, in order.
 */
#include "pages/tests/step_runner.h"

#include <gtest/gtest.h>

#include "user/user.h"
#include "winuser.h"

namespace {

constexpr int kEndAttempts = 5;

}  // namespace

StepRunner::StepRunner(std::vector<std::function<void()>> steps, std::function<HWND()> leftOpen)
    : steps_(std::move(steps)), leftOpen_(std::move(leftOpen)) {
  vwin::user::this_queue().idle_hook = [this] { return RunNext(); };
}

StepRunner::~StepRunner() {
  vwin::user::this_queue().idle_hook = nullptr;
}

bool StepRunner::RunNext() {
  if (next_ < steps_.size()) {
    steps_[next_++]();
    return true;
  }
  ADD_FAILURE() << "the steps ended while the sheet was still open";
  // The sixth idle call past the last step returns false and ends no window; every call past the
  // end still adds a failure.
  if (++idleAfterEnd_ > kEndAttempts) return false;
  const HWND open = leftOpen_ ? leftOpen_() : nullptr;
  if (HWND window = open ? open : GetActiveWindow()) EndDialog(window, -2);
  return true;
}
