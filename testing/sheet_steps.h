// Driving a modal sheet or dialog from a test, shared by the plug-in's page tests and the host's tests.
// StepRunner runs the test's steps one at a time whenever the thread's message loop runs dry, inside modal
// sheets and dialogs too; a window still open after the last step fails the test and is ended, so a test
// never hangs. The readers below look at windows as a person sees them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windef.h"

namespace vwin::testing {

class StepRunner {
 public:
  using Step = std::function<void()>;
  // `left_open` names the window to end when the steps run out; the active window by default.
  explicit StepRunner(std::vector<Step> steps, std::function<HWND()> left_open = nullptr);
  ~StepRunner();
  StepRunner(const StepRunner&) = delete;
  StepRunner& operator=(const StepRunner&) = delete;
  // Every step ran.
  bool finished() const { return next_ >= steps_.size(); }

 private:
  bool run_next();

  std::vector<Step> steps_;
  std::function<HWND()> left_open_;
  std::size_t next_ = 0;
  int idle_after_end_ = 0;
};

// A window's text.
std::u16string window_text(HWND window);
// The entries of a combo box, and the text of its selected entry (empty when none is selected).
std::vector<std::u16string> combo_entries(HWND combo);
std::u16string combo_selection(HWND combo);
// The titles of a property sheet's tabs, and a click on the tab at `index` (0 first).
std::vector<std::u16string> tab_titles(HWND sheet);
void click_tab(HWND sheet, int index);
// The tooltip window owned by `owner` (nullptr when none), and the text it holds for `control` ("" when the
// control is no tool of it).
HWND tooltip_of(HWND owner);
std::u16string tip_text(HWND tip, HWND control);

}  // namespace vwin::testing
