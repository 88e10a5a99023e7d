/*
 * Receives print jobs over TCP on the loopback interface, one job per connection. start prepares
 * the jobs folder, the logo memory, the next job number, a wake-up pipe and the listening socket.
 * serve then polls the listener and the pipe, accepting each connection into its own detached
 * thread running handle. handle reads the connection to its end, prints the job under the memory
 * mutex and closes the connection. It then writes to the pipe so serve can accept again once it is
 * below the connection limit. stop writes a stop byte into the same pipe, and serve then cuts off
 * the remaining readers and waits for their threads.
 */
#include "printer_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

#include "printer_model.h"

namespace vwin::printer {
namespace {

std::string peer_of(int connection) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getpeername(connection, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "unknown";
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

}  // namespace

PrinterServer::PrinterServer(PrinterPaths paths) : paths_(std::move(paths)) {}

PrinterServer::~PrinterServer() {
  if (listener_ >= 0) ::close(listener_);
  for (int fd : wake_) {
    if (fd >= 0) ::close(fd);
  }
}

// The order matters: the jobs folder must exist before last_job_number scans it. The logo memory
// is loaded before any job can use it.
bool PrinterServer::start(std::uint16_t port, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(paths_.jobs(), ec);
  if (ec) {
    error = "cannot create " + paths_.jobs().string() + ": " + ec.message();
    return false;
  }
  if (!memory_.load(paths_.logo_file(), error)) return false;
  // Job numbers continue after the highest folder already on disk, so a restarted printer does not
  // overwrite earlier jobs.
  last_job_ = last_job_number(paths_.jobs());
  if (::pipe2(wake_, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // With port 0 the kernel picks a free port; getsockname then reads the chosen one back into
  // address.
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  const int reuse = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    return false;
  }
  port_ = ntohs(address.sin_port);
  return true;
}

void PrinterServer::stop() {
  // Writing one byte to a pipe is async-signal-safe, which is what lets a signal handler call
  // stop.
  wake(kStopByte);
}

void PrinterServer::wake(char reason) {
  [[maybe_unused]] const ssize_t written = ::write(wake_[1], &reason, 1);
}

void PrinterServer::serve() {
  pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (;;) {
    {
      // At the limit of connections further senders wait in the listen queue until one ends.
      std::lock_guard lock(connections_mutex_);
      // With events set to 0, poll ignores new connections and only the pipe can wake it; a
      // connection-ended byte makes the loop recompute this.
      fds[0].events = connections_.size() < kMaxConnections ? POLLIN : 0;
    }
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The pipe is checked before the listener, so a pending stop wins over a pending connection.
    if (fds[1].revents) {
      char reason = 0;
      if (::read(wake_[0], &reason, 1) != 1 || reason == kStopByte) break;
      continue;
    }
    if (!(fds[0].revents & POLLIN)) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    {
      std::lock_guard lock(connections_mutex_);
      connections_.insert(connection);
    }
    std::thread([this, connection] { handle(connection); }).detach();
  }
  // Senders still connected are cut off; their jobs end with what arrived.
  std::unique_lock lock(connections_mutex_);
  // SHUT_RD makes a handler's blocked read return 0, so each job is printed with the bytes
  // received so far. The wait ends when the last handler has erased its connection.
  for (int connection : connections_) ::shutdown(connection, SHUT_RD);
  connections_done_.wait(lock, [this] { return connections_.empty(); });
}

void PrinterServer::handle(int connection) {
  std::vector<std::uint8_t> bytes;
  std::size_t discarded = 0;
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(connection, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const auto count = static_cast<std::size_t>(n);
    // Beyond kMaxJobBytes the reading continues but only counts bytes: with the limit already
    // reached, a further 1000-byte read keeps 0 and adds 1000 to discarded.
    const std::size_t kept = std::min(count, kMaxJobBytes - bytes.size());
    bytes.insert(bytes.end(), chunk, chunk + kept);
    discarded += count - kept;
  }
  // The peer is read while the socket is still open, because it is closed only at the end.
  const std::string origin = peer_of(connection);
  try {
    std::lock_guard lock(memory_mutex_);
    // The increment happens under memory_mutex_, so concurrent jobs get distinct numbers and are
    // interpreted one at a time against the shared logo memory.
    const JobResult result = print_job(bytes, memory_, paths_.jobs(), ++last_job_, origin, discarded);
    std::string error;
    if (result.logos_changed && !memory_.save(paths_.logo_file(), error)) std::cerr << "vprinter: " << error << "\n";
  } catch (const std::exception& failure) {  // a job that cannot be stored must not end the printer
    std::cerr << "vprinter: job from " << origin << " not stored: " << failure.what() << "\n";
  }
  std::lock_guard lock(connections_mutex_);
  // Erasing and closing happen under the lock that serve's final wait uses. The notify then lets
  // that wait see the shrunken set.
  connections_.erase(connection);
  ::close(connection);
  connections_done_.notify_all();
  // Wakes poll so that a server that stopped accepting at the connection limit accepts again.
  wake(kConnectionEndedByte);
}

}  // namespace vwin::printer
