// vwin: creates and inspects machines and runs the programs of one.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "command.h"
#include "machine/machine.h"

namespace vwin::cli {
namespace {

// A function-local static is built on first call, so commands registering from other files' static
// initializers find it ready whatever order those files are initialized in.
std::vector<Command>& registry() {
  static std::vector<Command> all;
  return all;
}

void print_usage() {
  std::cout << "usage: vwin [--machine DIR] COMMAND [ARGS]\n"
               "The machine is DIR, else $VWIN_MACHINE (both made by vwin init), else ./machine (created on first "
               "use).\n\ncommands:\n";
  // Sorts a copy, leaving the registry in registration order.
  auto sorted = registry();
  std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  for (const auto& command : sorted) std::cout << "  " << command.name << " " << command.usage << "\n";
}

}  // namespace

// Returns a value so that VWIN_COMMAND can run it as a static bool's initializer.
bool register_command(Command command) {
  registry().push_back(std::move(command));
  return true;
}

const std::vector<Command>& commands() {
  return registry();
}

bool script_readable(const std::string& script) {
  std::error_code error;
  // With an error_code, a missing path gives a not-found status instead of an exception, which the
  // exists test then reports.
  const auto status = std::filesystem::status(script, error);
  if (!std::filesystem::exists(status)) {
    std::cerr << "vwin: no script " << script << "\n";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    std::cerr << "vwin: the script " << script << " is a folder, not a file\n";
    return false;
  }
  return true;
}

bool attach(const Context& context, bool wow64) {
  std::string error;
  // A mistyped --machine must not make a new machine somewhere: only the default one is made on first use.
  auto opened = context.default_machine ? Machine::open_or_create(context.machine_dir, error)
                                        : Machine::open(context.machine_dir, error);
  if (!opened) {
    std::cerr << "vwin: " << error << "\n";
    return false;
  }
  ProcessOptions options;
  options.machine_root = context.machine_dir;
  // 32-bit when wow64 is asked for or when the machine is not x64, and 64-bit otherwise.
  options.bitness = (wow64 || !opened->is_x64()) ? Bitness::b32 : Bitness::b64;
  if (!attach_process(options, error)) {
    std::cerr << "vwin: " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace vwin::cli

int main(int argc, char** argv) {
  using namespace vwin::cli;
  Context context;
  const char* env_machine = std::getenv("VWIN_MACHINE");
  // An empty VWIN_MACHINE counts as unset, so ./machine is used and may be created.
  context.default_machine = !(env_machine && *env_machine);
  context.machine_dir = context.default_machine ? "machine" : env_machine;
  std::vector<std::string> args(argv + 1, argv + argc);
  // --machine may stand anywhere; it is taken out before the command sees its arguments.
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A "--machine" that is the last word has no value and is left for the command. Only the first
    // --machine is taken out, because of the break.
    if (args[i] == "--machine" && i + 1 < args.size()) {
      context.machine_dir = args[i + 1];
      context.default_machine = false;
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      break;
    }
    if (args[i].rfind("--machine=", 0) == 0) {
      // 10 is the length of "--machine=", so "--machine=m2" gives "m2".
      context.machine_dir = args[i].substr(10);
      context.default_machine = false;
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    print_usage();
    // A bare vwin is a usage error (2), while an explicit help request succeeds (0).
    return args.empty() ? 2 : 0;
  }
  // The first registered command with the name runs. Commands that don't need a machine skip
  // attach, and a failed attach exits 1.
  for (const auto& command : commands()) {
    if (command.name != args[0]) continue;
    context.args.assign(args.begin() + 1, args.end());
    if (command.needs_machine && !attach(context)) return 1;
    return command.run(context);
  }
  std::cerr << "vwin: unknown command '" << args[0] << "' (vwin help lists them)\n";
  return 2;
}
