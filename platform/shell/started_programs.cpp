/*
 * Starts host programs with posix_spawn and reaps each one so none is left as a zombie.
 * start_program turns a ProgramStart into an argument vector and an environment, spawns the
 * program in its host directory, records the pid with no exit code yet, and detaches a watch
 * thread for it. Each watch thread blocks in waitpid and then stores the exit code under the
 * shared Children lock and signals. wait_for_started_programs sleeps on that signal until every
 * recorded pid has a code, then returns the codes in start order and empties the list.
 */
#include "shell/started_programs.h"

#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/base.h"
#include "machine/machine.h"

// POSIX leaves it to the program to declare environ; environment() walks it to copy this process's
// variables.
extern char** environ;

namespace vwin::shell {
namespace {

// State shared by start_program, the watch threads and the waiters, always read and written under
// mutex; an entry with an empty code is a program that has not been reaped yet.
struct Children {
  std::mutex mutex;
  std::condition_variable ended;
  std::vector<std::pair<pid_t, std::optional<int>>> started;
};

// Never destroyed: the threads that watch the children may outlive static destruction.
Children& children() {
  static auto* instance = new Children;
  return *instance;
}

// Runs on a detached thread per child and retries waitpid when a signal interrupts it; on any
// other failure status stays 0, which records an exit code of 0.
void watch(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Children& all = children();
  std::lock_guard lock(all.mutex);
  // For example, a program that calls exit(3) records 3, and one killed by SIGTERM records -1.
  for (auto& [child, code] : all.started)
    if (child == pid) code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // notify_all rather than notify_one: a waiter re-checks the whole list, and more than one thread
  // may be waiting.
  all.ended.notify_all();
}

// The program's environment: this process's, less what belongs to it alone (the UI script it runs),
// with the machine, the program's Windows path and its current directory.
std::vector<std::string> environment(const ProgramStart& start) {
  // "VWIN_SCRIPT" has no '=', so every variable whose name begins with it is dropped; the other
  // three must match whole names, and they are dropped only to be appended below with this
  // program's values, so the child never sees two copies.
  static constexpr const char* kOwn[] = {"VWIN_SCRIPT", "VWIN_MACHINE=", "VWIN_IMAGE_PATH=", "VWIN_CURRENT_DIRECTORY="};
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string item = *entry;
    bool own = false;
    for (const char* prefix : kOwn) own = own || item.rfind(prefix, 0) == 0;
    if (!own) env.push_back(item);
  }
  env.push_back("VWIN_MACHINE=" + machine().root().string());
  env.push_back("VWIN_IMAGE_PATH=" + to_utf8(start.image_path));
  env.push_back("VWIN_CURRENT_DIRECTORY=" + to_utf8(start.directory));
  return env;
}

// The pointers point into the strings' own buffers, so `strings` must outlive the result and must
// not change; the trailing nullptr ends the list as posix_spawn requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& text : strings) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Ties the file actions' init and destroy to scope, so both early returns in start_program release
// them.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

StartResult start_program(const ProgramStart& start) {
  // argv[0] is the host path of the program, not its Windows path, which reaches the child only as
  // VWIN_IMAGE_PATH.
  std::vector<std::string> argv{start.program.string()};
  for (const auto& argument : start.arguments) argv.push_back(to_utf8(argument));
  std::vector<std::string> env = environment(start);
  auto argv_pointers = pointers(argv);
  auto env_pointers = pointers(env);
  SpawnActions actions;
  // The child changes to host_directory before it runs the program; a failure here returns the
  // error with pid 0, and nothing is recorded.
  if (const int error = posix_spawn_file_actions_addchdir_np(actions.get(), start.host_directory.c_str()))
    return StartResult{0, error};
  pid_t pid = 0;
  Children& all = children();
  // The lock is held across the spawn, the record and the thread start, so a watcher cannot look
  // for its pid before the entry exists, and a waiter never sees a list without a child that has
  // already started.
  std::lock_guard lock(all.mutex);
  if (const int error =
          posix_spawn(&pid, start.program.c_str(), actions.get(), nullptr, argv_pointers.data(), env_pointers.data()))
    return StartResult{0, error};
  // An empty code marks the child as still running for wait_for_started_programs.
  all.started.emplace_back(pid, std::nullopt);
  std::thread(watch, pid).detach();
  return StartResult{pid, 0};
}

std::vector<int> wait_for_started_programs() {
  Children& all = children();
  std::unique_lock lock(all.mutex);
  // The predicate holds on an empty list, so the function returns an empty vector at once when
  // nothing was started.
  all.ended.wait(lock, [&] {
    for (const auto& [pid, code] : all.started)
      if (!code) return false;
    return true;
  });
  std::vector<int> codes;
  for (const auto& [pid, code] : all.started) codes.push_back(*code);
  // Cleared so that the next wait covers only programs started after this one returns.
  all.started.clear();
  return codes;
}

}  // namespace vwin::shell
