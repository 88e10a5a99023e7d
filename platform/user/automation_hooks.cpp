/*
 * Keeps one set of automation hooks in a function-local static and forwards each call to its hook,
 * using the fallback answer when that hook is empty. Installing replaces the whole set, so any
 * hook left out of the new set becomes empty.
 */
#include "user/automation_hooks.h"

namespace vwin::user {
namespace {

AutomationHooks& hooks() {
  static AutomationHooks installed;
  return installed;
}

}  // namespace

void install_automation_hooks(AutomationHooks hooks_to_install) {
  hooks() = std::move(hooks_to_install);
}

void log_event(const std::string& line) {
  if (hooks().log_event) hooks().log_event(line);
}

int answer_message_box(const MessageBoxRequest& box) {
  // Without a hook, the box gets its own default_answer.
  return hooks().message_box ? hooks().message_box(box) : box.default_answer;
}

std::optional<CommonDialogAnswer> take_common_dialog_answer(CommonDialogKind kind) {
  return hooks().common_dialog_answer ? hooks().common_dialog_answer(kind) : std::nullopt;
}

void report_refused_answer(const CommonDialogAnswer& answer, const std::string& reason) {
  if (hooks().refused_answer) hooks().refused_answer(answer, reason);
}

void record_shell_opening(const ShellOpening& opening) {
  if (hooks().shell_opened) hooks().shell_opened(opening);
}

bool message_loop_idle(ThreadQueue& queue) {
  // False both when no hook is set and when the hook gave the loop no work.
  return hooks().message_loop_idle && hooks().message_loop_idle(queue);
}

}  // namespace vwin::user
