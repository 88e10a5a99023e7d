// What the lines of a running UI script share: how many of the message boxes shown and of the shell's
// openings have been looked at, and the start of a wait. The lines act on the program's active window. A
// line that cannot be carried out throws ScriptFailure, which the runner reports with the script's file
// and the line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "automation/ui_script.h"
#include "winuser.h"

namespace vwin::user {

class ScriptFailure : public std::runtime_error {
 public:
  explicit ScriptFailure(const std::string& message) : std::runtime_error(message) {}
};

struct ScriptContext {
  const UiScript* script = nullptr;
  std::size_t boxes_seen = 0;
  std::size_t openings_seen = 0;  // of the shell openings recorded on the machine
  bool waiting = false;
  std::uint64_t wait_machine_start = 0;
};

enum class LineResult { done, waiting };

LineResult run_action(ScriptContext& context, const ScriptCommand& command);
void check_expectation(ScriptContext& context, const ScriptCommand& command);

// Helpers shared by actions and expectations.
HWND current_window(const ScriptContext& context);
HWND find_target(const ScriptContext& context, const std::string& target);
HWND find_top_level(const std::string& title);
std::u16string utf16(const std::string& text);
std::string utf8(const std::u16string& text);

}  // namespace vwin::user
