// vwin printer: the machine's virtual thermal printer (the program vprinter), its jobs and its logos.
//   vwin printer start [--port N]   start it on 127.0.0.1:N (9100 unless said; 0 picks a free port)
//   vwin printer stop | status
//   vwin printer jobs               what it printed: one line per job, with the job's folder
//   vwin printer logos [--out DIR]  its NV logo memory; each logo is written as DIR/logoN.png
// Its state lives in <machine>/printer.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "command.h"
#include "gray_bitmap.h"
#include "logo.h"
#include "printer_state.h"
#include "receipt_png.h"

extern char** environ;

namespace vwin::cli {
namespace {

namespace fs = std::filesystem;
using printer::PrinterPaths;

constexpr const char* kUsage = "vwin printer start [--port N] | stop | status | jobs | logos [--out DIR]";

// Reads the first integer in the file; a missing file, an unreadable one or text that is not a
// number all give 0, which callers take as no pid or an unknown port.
int read_number(const fs::path& file) {
  std::ifstream in(file);
  int value = 0;
  return in >> value ? value : 0;
}

// The printer's process id while it runs, else 0 (a stale pid file is ignored).
int running_pid(const PrinterPaths& paths) {
  const int pid = read_number(paths.pid_file());
  // Signal 0 only tests that the process exists and may be signalled; pid <= 0 is rejected first
  // because kill with 0 or a negative pid targets process groups.
  if (pid <= 0 || ::kill(pid, 0) != 0) return 0;
  // A pid that now belongs to some other program is not taken for the printer: the process's comm
  // name must read exactly "vprinter".
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  return std::getline(comm, name) && name == "vprinter" ? pid : 0;
}

fs::path vprinter_program() {
  std::error_code ec;
  // With the error code set, read_symlink returns an empty path, so a failure yields the bare
  // relative name "vprinter".
  return fs::read_symlink("/proc/self/exe", ec).parent_path() / "vprinter";
}

int start(const PrinterPaths& paths, const std::vector<std::string>& args) {
  // The port stays text and goes to vprinter unchecked; "start --port 0" has three args and passes
  // "0", while "start --port" alone falls to the usage message with code 2.
  std::string port = "9100";
  if (args.size() == 3 && args[1] == "--port") {
    port = args[2];
  } else if (args.size() != 1) {
    std::cerr << "usage: " << kUsage << "\n";
    return 2;
  }
  // An already running printer is reported with its recorded port, and the command still succeeds
  // instead of starting a second one.
  if (const int pid = running_pid(paths)) {
    std::cout << "The printer is already running on 127.0.0.1:" << read_number(paths.port_file()) << " (pid " << pid
              << ")\n";
    return 0;
  }
  std::error_code ec;
  fs::create_directories(paths.root, ec);
  int ready[2];
  // Close-on-exec keeps both pipe ends out of the child; the child still gets the write end
  // because a dup2 target does not inherit that flag.
  if (::pipe2(ready, O_CLOEXEC) != 0) return 1;
  // The printer runs in its own session, its output in the printer folder, and reports on fd 3 once it
  // listens (or why it cannot).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string log = (paths.root / "vprinter.log").string();
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Standard error is duplicated from the log just opened on fd 1, so both streams append to
  // vprinter.log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const std::string program = vprinter_program().string();
  const std::string state = paths.root.string();
  std::vector<std::string> argv_text = {program, "--state", state, "--port", port, "--ready-fd", "3"};
  std::vector<char*> argv;
  // These pointers point into argv_text's strings, so argv_text must stay alive and unchanged
  // until posix_spawn returns.
  for (auto& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ready[1]);
  if (spawned != 0) {
    ::close(ready[0]);
    std::cerr << "vwin: cannot start " << program << "\n";
    return 1;
  }
  std::string answer;
  char chunk[256];
  // End of file comes only once every copy of the write end is closed, which is why the parent
  // closed its own copy first; a child that exits without writing leaves the answer empty.
  for (ssize_t n; (n = ::read(ready[0], chunk, sizeof chunk)) > 0;) answer.append(chunk, static_cast<std::size_t>(n));
  ::close(ready[0]);
  // Only an answer beginning "ready " counts as started; any other text is shown from its seventh
  // character on.
  if (answer.rfind("ready ", 0) != 0) {
    std::cerr << "vwin: the printer did not start: " << (answer.empty() ? "it ended at once\n" : answer.substr(6));
    return 1;
  }
  // For "ready 40123\n" find gives 11, so substr(6, 5) is "40123"; without a newline, npos - 6
  // takes the rest of the text.
  std::cout << "The printer listens on 127.0.0.1:" << answer.substr(6, answer.find('\n') - 6) << " (pid " << pid
            << "), its state in " << paths.root.string() << "\n";
  return 0;
}

int stop(const PrinterPaths& paths) {
  const int pid = running_pid(paths);
  if (!pid) {
    std::cout << "The printer is not running\n";
    return 0;
  }
  // Waits for the process to end through a process descriptor: no polling, bounded.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  ::kill(pid, SIGTERM);
  // When pidfd_open fails there is nothing to wait on, and the process is counted as ended at
  // once.
  bool ended = pidfd < 0;
  if (pidfd >= 0) {
    pollfd fd{pidfd, POLLIN, 0};
    // A pidfd becomes readable when its process exits; poll returns 1 then, or 0 after 10000 ms.
    ended = ::poll(&fd, 1, 10000) == 1;
    ::close(pidfd);
  }
  // After the timeout the process is killed and its pid and port files removed, so a later start
  // or status reads no values left over from it.
  if (!ended) {
    ::kill(pid, SIGKILL);
    std::error_code ec;
    fs::remove(paths.pid_file(), ec);
    fs::remove(paths.port_file(), ec);
  }
  std::cout << "The printer has stopped\n";
  return 0;
}

int status(const PrinterPaths& paths) {
  printer::LogoMemory memory;
  std::string error;
  // The load result and error text are not checked here; status prints whatever counts the memory
  // holds afterwards.
  memory.load(paths.logo_file(), error);
  const std::size_t jobs = printer::read_jobs(paths.jobs()).size();
  if (const int pid = running_pid(paths)) {
    std::cout << "running on 127.0.0.1:" << read_number(paths.port_file()) << " (pid " << pid << ")";
  } else {
    std::cout << "not running";
  }
  std::cout << "; " << jobs << " job(s) printed; " << memory.logos().size() << " NV logo(s), " << memory.bytes_used()
            << " bytes\n";
  return 0;
}

int jobs(const PrinterPaths& paths) {
  const auto all = printer::read_jobs(paths.jobs());
  if (all.empty()) {
    std::cout << "No jobs printed\n";
    return 0;
  }
  std::printf("%-6s  %-19s  %10s  %8s  %6s  %-10s  %s\n", "job", "received", "bytes", "problems", "events", "picture",
              "folder");
  for (const auto& job : all) {
    // A field the job lacks prints as "?" in its column.
    auto field = [&](const char* key) {
      const auto it = job.fields.find(key);
      return it == job.fields.end() ? std::string("?") : it->second;
    };
    std::printf("%-6d  %-19s  %10s  %8s  %6s  %-10s  %s\n", job.number, field("received").c_str(),
                field("bytes").c_str(), field("problems").c_str(), field("events").c_str(), field("picture").c_str(),
                job.folder.string().c_str());
  }
  return 0;
}

int logos(const PrinterPaths& paths, const std::vector<std::string>& args) {
  // With no --out the pictures go to a logos folder inside the printer's state folder.
  fs::path out = paths.root / "logos";
  if (args.size() == 3 && args[1] == "--out") {
    out = args[2];
  } else if (args.size() != 1) {
    std::cerr << "usage: " << kUsage << "\n";
    return 2;
  }
  printer::LogoMemory memory;
  std::string error;
  // Unlike status, a logo file that cannot be loaded ends this command with code 1 and the
  // loader's message.
  if (!memory.load(paths.logo_file(), error)) {
    std::cerr << "vwin: " << error << "\n";
    return 1;
  }
  if (memory.logos().empty()) {
    std::cout << "The NV logo memory is empty\n";
    return 0;
  }
  std::error_code ec;
  // A folder that cannot be made is not reported here; each picture then shows "(picture not
  // written)" if write_png fails.
  fs::create_directories(out, ec);
  int number = 0;
  for (const auto& logo : memory.logos()) {
    ++number;
    printer::GrayBitmap picture(logo->width, logo->height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      // Darkness becomes gray, with white at 255: darkness 0 gives 255, 8 gives 119, 15 gives 0.
      picture.pixels[i] = static_cast<std::uint8_t>(255 - 17 * logo->darkness[i]);
    }
    const fs::path file = out / ("logo" + std::to_string(number) + ".png");
    const bool written = printer::write_png(picture, file);
    std::cout << "logo " << number << ": " << (logo->kind == printer::LogoKind::mono ? "monochrome" : "gray") << ", "
              << logo->width << " x " << logo->height << " dots, " << logo->data.size() << " bytes  "
              << (written ? file.string() : "(picture not written)") << "\n";
  }
  return 0;
}

// start and logos check their own argument counts; stop, status and jobs need exactly one word;
// anything else, including no words, prints the usage with code 2.
int printer_command(Context& context) {
  const PrinterPaths paths = PrinterPaths::of_machine(context.machine_dir);
  const auto& args = context.args;
  const std::string verb = args.empty() ? "" : args[0];
  if (verb == "start") return start(paths, args);
  if (args.size() == 1 && verb == "stop") return stop(paths);
  if (args.size() == 1 && verb == "status") return status(paths);
  if (args.size() == 1 && verb == "jobs") return jobs(paths);
  if (verb == "logos") return logos(paths, args);
  std::cerr << "usage: " << kUsage << "\n";
  return 2;
}

}  // namespace

VWIN_COMMAND({"printer", "start [--port N] | stop | status | jobs | logos [--out DIR]  the virtual thermal printer",
              printer_command});

}  // namespace vwin::cli
