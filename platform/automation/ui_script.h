// UI scripts: plain text, one action or expectation per line, run on the thread of the program's
// windows from its message loop's idle hook (so a line that opens a modal dialog returns only when that
// dialog ends, and the lines after it run inside the dialog's own loop). See the README section
// "UI scripts" for the format.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vwin::user {

struct ScriptCommand {
  int line = 0;
  std::string verb;               // "click", "expect", ...
  std::vector<std::string> args;  // words and the contents of quoted strings
  std::vector<bool> quoted;       // whether each argument was a quoted string
};

struct UiScript {
  std::string file;
  std::filesystem::path folder;  // relative file names (screenshots, dumps) are taken from here
  std::vector<ScriptCommand> commands;
};

// Reads a script; syntax errors (unknown verbs, wrong arguments) come back as "FILE:LINE: message".
std::optional<UiScript> parse_ui_script(const std::string& text, const std::string& file_name,
                                        const std::filesystem::path& folder, std::string& error);
std::optional<UiScript> load_ui_script(const std::filesystem::path& file, std::string& error);

// How a script run ended: every line passed, or a line failed (message names the file and line).
struct ScriptOutcome {
  bool passed = false;
  std::string message;
};

// Installs the script as the idle hook of this thread; `on_end` is called when its last line has run or
// a line has failed. While it runs, message boxes are shown for it instead of being answered at once.
void start_ui_script(UiScript script, std::function<void(const ScriptOutcome&)> on_end);
bool ui_script_running();

}  // namespace vwin::user
