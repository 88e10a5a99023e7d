// vwin run: runs a program on the machine, headless, optionally driven by a UI script.
//   vwin run PROGRAM [ARGS...] [--script FILE] [--real-clock]
// PROGRAM is a program of the build (found beside vwin) or a path. With a script the program runs on the
// instant clock (unless --real-clock), the script runs inside it (see the README section "UI scripts"),
// and the exit code tells how the script went: 0 every line passed, 3 a line failed, 4 the program ended
// before the script did, 2 the script could not be read. Without a script the exit code is the program's.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "command.h"

extern char** environ;

namespace vwin::cli {
namespace {

namespace fs = std::filesystem;

struct RunOptions {
  std::string program;
  std::vector<std::string> args;
  std::string script;
  bool real_clock = false;
};

bool parse_run(const std::vector<std::string>& args, RunOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--script" && i + 1 < args.size() && options.script.empty()) {
      options.script = args[++i];
    } else if (args[i] == "--real-clock") {
      options.real_clock = true;
    } else if (options.program.empty()) {
      options.program = args[i];
    } else {
      options.args.push_back(args[i]);
    }
  }
  return !options.program.empty();
}

fs::path find_program(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  const fs::path beside = self.parent_path() / program;
  return fs::exists(beside) ? beside : fs::path(program);
}

std::vector<std::string> environment(const Context& context, const RunOptions& options, const fs::path& status) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string item = *entry;
    if (item.rfind("VWIN_SCRIPT", 0) == 0 || item.rfind("VWIN_MACHINE=", 0) == 0) continue;
    env.push_back(item);
  }
  env.push_back("VWIN_MACHINE=" + fs::absolute(context.machine_dir).string());
  if (options.script.empty()) return env;
  env.push_back("VWIN_SCRIPT=" + fs::absolute(options.script).string());
  env.push_back("VWIN_SCRIPT_STATUS=" + status.string());
  env.push_back("VWIN_UI_LOG=1");
  if (!options.real_clock) env.push_back("VWIN_CLOCK=instant");
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& text : strings) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Starts the program and waits for it; its exit code, or -1 when it could not run or was killed.
int spawn_and_wait(const fs::path& program, const RunOptions& options, std::vector<std::string> env) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  auto argv_pointers = pointers(argv);
  auto env_pointers = pointers(env);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv_pointers.data(), env_pointers.data()) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_status(const fs::path& file) {
  std::ifstream in(file);
  std::string status;
  std::getline(in, status);
  return status;
}

int script_result(const std::string& status, const std::string& program, int exit_code) {
  if (status == "passed") {
    std::cerr << "vwin: script passed; " << program << " exited with code " << exit_code << "\n";
    return 0;
  }
  if (status.rfind("failed", 0) == 0) return exit_code == 2 ? 2 : 3;
  std::cerr << "vwin: " << program << " ended (code " << exit_code << ") before the script finished\n";
  return 4;
}

int run(Context& context) {
  RunOptions options;
  if (!parse_run(context.args, options)) {
    std::cerr << "usage: vwin run PROGRAM [ARGS...] [--script FILE] [--real-clock]\n";
    return 2;
  }
  if (!options.script.empty() && !script_readable(options.script)) return 2;
  const fs::path program = find_program(options.program);
  const fs::path status = fs::temp_directory_path() / ("vwin-run-" + std::to_string(getpid()) + ".status");
  const int exit_code = spawn_and_wait(program, options, environment(context, options, status));
  if (exit_code < 0) {
    std::cerr << "vwin: " << options.program << " could not run or was killed\n";
    return 5;
  }
  if (options.script.empty()) return exit_code;
  const std::string outcome = read_status(status);
  std::error_code ignored;
  fs::remove(status, ignored);
  return script_result(outcome, options.program, exit_code);
}

VWIN_COMMAND({"run", "PROGRAM [ARGS...] [--script FILE] [--real-clock]  run a program, headless, under a UI script",
              run});

}  // namespace
}  // namespace vwin::cli
