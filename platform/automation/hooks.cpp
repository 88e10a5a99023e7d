// Automation takes its place in the window system when it is loaded: the hooks through which message
// boxes, the common dialogs, the shell and idle message loops reach it.
#include "automation/common_dialog_answers.h"
#include "automation/message_box_log.h"
#include "automation/run_log.h"
#include "automation/script_autostart.h"
#include "automation/shell_openings.h"

namespace vwin::user {
namespace {

const bool g_installed = [] {
  install_automation_hooks(AutomationHooks{
      .log_event = append_event,
      .message_box = handle_message_box,
      .common_dialog_answer = take_queued_answer,
      .refused_answer = refuse_answer,
      .shell_opened = store_shell_opening,
      .message_loop_idle = autostart_script,
  });
  return true;
}();

}  // namespace
}  // namespace vwin::user
