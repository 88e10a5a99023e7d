// vprinter: the virtual thermal printer. Serves one printer folder on a loopback TCP port until it is
// told to stop (SIGTERM or SIGINT). `vwin printer start` runs it.
//   vprinter --state DIR [--port N] [--ready-fd FD]
// With --ready-fd it writes "ready PORT\n" (or "error TEXT\n") to FD once it listens, then closes FD.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "printer_server.h"

namespace {

vwin::printer::PrinterServer* running = nullptr;

void on_signal(int) {
  if (running) running->stop();
}

void tell(int fd, const std::string& line) {
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  std::string state;
  long port = 9100;
  int ready_fd = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--state") {
      state = argv[i + 1];
    } else if (option == "--port") {
      port = std::strtol(argv[i + 1], nullptr, 10);
    } else if (option == "--ready-fd") {
      ready_fd = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
    }
  }
  if (state.empty() || port < 0 || port > 65535) {
    std::cerr << "usage: vprinter --state DIR [--port N] [--ready-fd FD]\n";
    tell(ready_fd, "error bad arguments\n");
    return 2;
  }
  vwin::printer::PrinterPaths paths{state};
  vwin::printer::PrinterServer server(paths);
  std::string error;
  if (!server.start(static_cast<std::uint16_t>(port), error)) {
    std::cerr << "vprinter: " << error << "\n";
    tell(ready_fd, "error " + error + "\n");
    return 1;
  }
  running = &server;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  std::ofstream(paths.pid_file()) << getpid() << "\n";
  std::ofstream(paths.port_file()) << server.port() << "\n";
  tell(ready_fd, "ready " + std::to_string(server.port()) + "\n");
  server.serve();
  std::error_code ec;
  std::filesystem::remove(paths.pid_file(), ec);
  std::filesystem::remove(paths.port_file(), ec);
  return 0;
}
