// What the class library's tests share: a fresh machine per test, the test program's application
// object, and steps that a person takes while a dialog's loop waits for them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "afxwin.h"
#include "temp_machine.h"

namespace vwin::classlib::testing {

// The application object of the test program; InitInstance runs what the test gives it.
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("Classlib Test") {}
  std::function<BOOL(TestApp&)> init;
  BOOL InitInstance() override { return init ? init(*this) : FALSE; }
};
TestApp& test_app();

// Steps run one at a time whenever the thread's message loop has nothing to do, as a person acts only
// when the program waits. A step that returns false is waiting for something (a worker, a timer) and
// runs again later. A dialog still open when the steps run out fails the test and is closed.
class Steps {
 public:
  using Step = std::function<bool()>;
  explicit Steps(std::vector<Step> steps);
  ~Steps();
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;
  bool finished() const { return next_ >= steps_.size(); }

 private:
  bool run_step();
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int idle_after_end_ = 0;
};

// A step that always finishes.
Steps::Step act(std::function<void()> action);

class ClasslibTest : public vwin::testing::MachineTest {
 protected:
  explicit ClasslibTest(const vwin::testing::MachineSpec& spec = {});
  ~ClasslibTest() override;
};

// The texts of the message boxes shown since the test began.
std::vector<std::string> message_box_texts();
// The active window's caption.
std::string active_title();

}  // namespace vwin::classlib::testing
