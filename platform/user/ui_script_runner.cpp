// Running a UI script from the thread's idle hook, one line each time the thread's loop has nothing else
// to do. The runner moves to the next line before it carries out an action, so that a line which opens a
// modal dialog lets the following lines run inside that dialog's loop (the hook is called there too).
#include <memory>

#include "user/common_dialog_answers.h"
#include "user/message_box_log.h"
#include "user/popup_menu.h"
#include "user/shell_openings.h"
#include "user/thread_queue.h"
#include "user/ui_script_context.h"

namespace vwin::user {
namespace {

thread_local bool t_running = false;

bool is_wait(const ScriptCommand& command) {
  return command.verb == "wait" || command.verb == "window";
}

// Lines that only look (or queue an answer): they run straight after the line before them, so that what
// an action leaves is seen even when the action ended the program's last loop.
bool only_looks(const ScriptCommand& command) {
  return command.verb == "expect" || command.verb == "screenshot" || command.verb == "dump" || command.verb == "echo" ||
         command.verb == "answer";
}

class ScriptRunner {
 public:
  ScriptRunner(UiScript script, std::function<void(const ScriptOutcome&)> on_end)
      : script_(std::move(script)), on_end_(std::move(on_end)) {
    context_.script = &script_;
    context_.boxes_seen = shown_message_boxes().size();
    context_.openings_seen = shell_openings().size();
  }

  // Carries out the next line. After an action the loop that called the hook runs again before the
  // next line, as the program goes on after a person's action; a modal loop that the action ended
  // unwinds first.
  bool step() {
    if (ended_) return false;
    if (fail_on_refused_answer()) return true;
    if (next_ >= script_.commands.size()) {
      finish(ScriptOutcome{true, script_.file + ": all lines passed"});
      return true;
    }
    const bool in_menu = script_.commands[next_].verb == "menu";
    if (!run_line()) return false;
    // A choice in a menu takes effect once the menu's loop has returned (the command it posts, what the
    // program does after TrackPopupMenu): the lines that look wait for the next turn.
    while (!in_menu && !ended_ && next_ < script_.commands.size() && only_looks(script_.commands[next_])) run_line();
    if (next_ >= script_.commands.size() && !ended_) finish(ScriptOutcome{true, script_.file + ": all lines passed"});
    return true;
  }

 private:
  // Runs the next line; false while it waits.
  bool run_line() {
    const std::size_t index = next_;
    const ScriptCommand& command = script_.commands[index];
    if (!is_wait(command)) next_ = index + 1;
    try {
      const LineResult result = run_action(context_, command);
      if (fail_on_refused_answer()) return true;
      if (result == LineResult::waiting) return false;
    } catch (const ScriptFailure& failure) {
      finish(ScriptOutcome{false, script_.file + ":" + std::to_string(command.line) + ": " + failure.what()});
      return true;
    }
    if (is_wait(command) && next_ == index) next_ = index + 1;
    context_.waiting = false;
    return true;
  }

  // A common dialog that refused an answer of this script (during this line, or inside a loop that the
  // line started) fails the script at the answer's line.
  bool fail_on_refused_answer() {
    if (ended_) return true;
    auto refused = take_refused_answer();
    if (refused) finish(ScriptOutcome{false, *refused});
    return refused.has_value();
  }

  void finish(const ScriptOutcome& outcome) {
    ended_ = true;
    t_running = false;
    set_script_drives_thread(false);
    this_queue().idle_hook = nullptr;
    answer_open_message_boxes();
    cancel_menu();
    if (on_end_) on_end_(outcome);
  }

  UiScript script_;
  std::function<void(const ScriptOutcome&)> on_end_;
  ScriptContext context_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace

void start_ui_script(UiScript script, std::function<void(const ScriptOutcome&)> on_end) {
  auto runner = std::make_shared<ScriptRunner>(std::move(script), std::move(on_end));
  t_running = true;
  set_script_drives_thread(true);
  this_queue().idle_hook = [runner] { return runner->step(); };
}

bool ui_script_running() {
  return t_running;
}

}  // namespace vwin::user
