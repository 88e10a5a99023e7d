// Sub-commands of vwin. Each lives in its own cmd_<name>.cpp and registers itself with
// VWIN_COMMAND; main.cpp handles the common options and dispatches.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vwin::cli {

struct Context {
  std::string machine_dir;        // from --machine, VWIN_MACHINE or ./machine
  bool default_machine = false;   // neither --machine nor VWIN_MACHINE named it: created on first use
  std::vector<std::string> args;  // arguments after the sub-command name
};

using Handler = std::function<int(Context&)>;

// Whether a --script argument names a script file; if not, says why on stderr ("no script X", "the
// script X is a folder, not a file").
bool script_readable(const std::string& script);

struct Command {
  std::string name;
  std::string usage;  // one line: arguments and what it does
  Handler run;
  // Whether main attaches the process to the machine before running it. Only the default machine is
  // created on first use; a machine named by --machine or VWIN_MACHINE must exist (vwin init makes one).
  bool needs_machine = true;
};

bool register_command(Command command);
const std::vector<Command>& commands();

// Attaches this process to the context's machine as a native process (a 32-bit one on an x86 machine,
// or with `wow64`), creating the default machine on first use. Prints the error and returns false on
// failure.
bool attach(const Context& context, bool wow64 = false);

}  // namespace vwin::cli

#define VWIN_CONCAT_(a, b) a##b
#define VWIN_CONCAT(a, b) VWIN_CONCAT_(a, b)
#define VWIN_COMMAND(...) \
  static const bool VWIN_CONCAT(vwin_command_registered_, __LINE__) = ::vwin::cli::register_command(__VA_ARGS__)
