// Runs a test's steps one at a time whenever the thread's message loop runs dry, inside modal sheets and
// dialogs too. A window still open after the last step fails the test and is ended, so a test never hangs.
#pragma once

#include <functional>
#include <vector>

#include "windef.h"

class StepRunner {
 public:
  // `leftOpen` names the window to end when the steps run out; the active window by default.
  explicit StepRunner(std::vector<std::function<void()>> steps, std::function<HWND()> leftOpen = nullptr);
  ~StepRunner();
  StepRunner(const StepRunner&) = delete;
  StepRunner& operator=(const StepRunner&) = delete;
  bool finished() const { return next_ >= steps_.size(); }

 private:
  bool RunNext();

  std::vector<std::function<void()>> steps_;
  std::function<HWND()> leftOpen_;
  std::size_t next_ = 0;
  int idleAfterEnd_ = 0;
};
