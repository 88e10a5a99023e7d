// The points where the window system, the shell and the common dialogs would wait for a person or leave
// a trace for one: a message box up, a file or folder dialog open, a document or program opened, a
// message loop with nothing to do, and the run log of what happened that no window shows. Automation
// (the user simulator and UI scripts) installs these hooks when it is loaded. Without them a message
// box takes its default button, a dialog is cancelled, and nothing is logged or recorded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "user/thread_queue.h"
#include "winuser.h"

namespace vwin::user {

struct MessageBoxRequest {
  std::u16string caption;
  std::u16string text;
  UINT style = 0;
  std::vector<int> buttons;  // the answers its buttons give
  int default_answer = 0;
  // Puts the box up for real and runs it until a button is pressed; `opened` gets its window first.
  std::function<int(const std::function<void(HWND box)>& opened)> show;
};

enum class CommonDialogKind { open_file, browse_folder };

struct CommonDialogAnswer {
  std::optional<std::u16string> path;  // nullopt: the person cancels
  std::u16string file_type;            // file dialog: the type chosen first (index from 1 or description)
  std::string source;                  // "FILE:LINE" of the script line that gave it; empty otherwise
};

enum class OpenedKind { web_address, program, document, folder };

struct ShellOpening {
  OpenedKind kind = OpenedKind::document;
  std::u16string verb;                    // "open", as asked ("" for the default verb)
  std::u16string target;                  // the address, or the full Windows path
  std::vector<std::u16string> arguments;  // the argument vector a started program got
  std::u16string directory;               // the current directory a started program got
};

struct AutomationHooks {
  std::function<void(const std::string& line)> log_event;
  std::function<int(const MessageBoxRequest& box)> message_box;
  std::function<std::optional<CommonDialogAnswer>(CommonDialogKind kind)> common_dialog_answer;
  std::function<void(const CommonDialogAnswer& answer, const std::string& reason)> refused_answer;
  std::function<void(const ShellOpening& opening)> shell_opened;
  // The thread's message loop has nothing to do; true when the hook gave it work.
  std::function<bool(ThreadQueue& queue)> message_loop_idle;
};

// Installed once, before the program's first window (automation does it when it is loaded).
void install_automation_hooks(AutomationHooks hooks);

// The calls made at those points.
void log_event(const std::string& line);
int answer_message_box(const MessageBoxRequest& box);
std::optional<CommonDialogAnswer> take_common_dialog_answer(CommonDialogKind kind);
void report_refused_answer(const CommonDialogAnswer& answer, const std::string& reason);
void record_shell_opening(const ShellOpening& opening);
bool message_loop_idle(ThreadQueue& queue);

}  // namespace vwin::user
