// Sub-commands of vwin. Each lives in its own cmd_<name>.cpp and registers itself with
// VWIN_COMMAND; main.cpp handles the common options and dispatches.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vwin::cli {

struct Context {
  std::string machine_dir;        // from --machine, VWIN_MACHINE or ./machine
  std::vector<std::string> args;  // arguments after the sub-command name
};

using Handler = std::function<int(Context&)>;

struct Command {
  std::string name;
  std::string usage;  // one line: arguments and what it does
  Handler run;
  // Whether main attaches the process to the machine (created on first use) before running it.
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
