#include "spooler/device_io.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/base.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::spooler {
namespace {

struct Output {
  bool socket;
  std::uint64_t stall_ms;  // a socket: how long it may take nothing
};

constexpr std::size_t kChunk = 1 << 20;

// Waits until the socket can take bytes (or its connect has finished), at most `timeout_ms` of machine
// time. The peer is another process, which the instant clock cannot foresee: there each look that finds
// it not ready moves the clock on by a step, so a peer that never reads times out without real waiting.
bool wait_writable(int fd, std::uint64_t timeout_ms) {
  const std::uint64_t deadline = clock::now_ms() + timeout_ms;
  for (;;) {
    const bool instant = clock::mode() == clock::Mode::instant;
    const std::uint64_t now = clock::now_ms();
    const std::uint64_t remaining = deadline > now ? deadline - now : 0;
    pollfd watch{fd, POLLOUT, 0};
    const int look = instant ? 0 : static_cast<int>(std::min<std::uint64_t>(remaining, 60'000));
    const int ready = ::poll(&watch, 1, look);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
    if (remaining == 0) return false;
    if (instant) {
      ::sched_yield();
      clock::sleep_ms(std::min(remaining, clock::kLookAgainMs));
    }
  }
}

// A non-blocking connection, made within the timeout.
UniqueFd connect_to(const addrinfo& address, std::uint64_t timeout_ms) {
  UniqueFd fd(::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol));
  if (!fd.valid()) return {};
  if (::connect(fd.get(), address.ai_addr, address.ai_addrlen) == 0) return fd;
  if (errno != EINPROGRESS || !wait_writable(fd.get(), timeout_ms)) return {};
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
  return fd;
}

// Writes everything; on a socket that takes nothing for `stall_ms`, ERROR_SEM_TIMEOUT.
DWORD write_all(int fd, const char* data, std::size_t size, const Output& output) {
  while (size > 0) {
    const ssize_t n = output.socket ? ::send(fd, data, size, MSG_NOSIGNAL) : ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && output.socket && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_writable(fd, output.stall_ms)) return ERROR_SEM_TIMEOUT;
      continue;
    }
    if (n <= 0) return ERROR_WRITE_FAULT;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return ERROR_SUCCESS;
}

// Copies the data file to `out` in large chunks.
DWORD pump(const std::filesystem::path& data, int out, const Output& output) {
  UniqueFd in(::open(data.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return ERROR_WRITE_FAULT;
  std::vector<char> buffer(kChunk);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ERROR_WRITE_FAULT;
    if (n == 0) return ERROR_SUCCESS;
    if (DWORD r = write_all(out, buffer.data(), static_cast<std::size_t>(n), output); r != ERROR_SUCCESS) return r;
  }
}

// A peer that closes early must not end the process: SIGPIPE is blocked on this thread while the
// kernel sends, and one it raised is taken back before the old mask returns.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeBlock() {
    const timespec none{};
    while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  sigset_t pipe_, old_;
};

// Sends the whole data file to the socket, the kernel copying from the page cache.
DWORD send_file(const std::filesystem::path& data, int socket, std::uint64_t stall_ms) {
  UniqueFd in(::open(data.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!in.valid() || ::fstat(in.get(), &st) != 0) return ERROR_WRITE_FAULT;
  SigpipeBlock blocked;
  for (off_t offset = 0; offset < st.st_size;) {
    const ssize_t n = ::sendfile(socket, in.get(), &offset, static_cast<std::size_t>(st.st_size - offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_writable(socket, stall_ms)) return ERROR_SEM_TIMEOUT;
      continue;
    }
    if (n < 0 && (errno == EINVAL || errno == ENOSYS)) return pump(data, socket, {true, stall_ms});
    if (n <= 0) return ERROR_WRITE_FAULT;
  }
  return ERROR_SUCCESS;
}

}  // namespace

DWORD send_file_over_tcp(const std::string& host, std::uint16_t port, const std::filesystem::path& data,
                         const DeliveryTimeouts& timeouts) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return ERROR_BAD_NETPATH;
  UniqueFd connection;
  for (addrinfo* address = found; address && !connection.valid(); address = address->ai_next)
    connection = connect_to(*address, timeouts.connect_ms);
  freeaddrinfo(found);
  if (!connection.valid()) return ERROR_NOT_CONNECTED;
  if (DWORD r = send_file(data, connection.get(), timeouts.stall_ms); r != ERROR_SUCCESS) return r;
  ::shutdown(connection.get(), SHUT_WR);
  return ERROR_SUCCESS;
}

DWORD copy_file_to(const std::filesystem::path& data, const std::filesystem::path& target, FileMode mode) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == FileMode::append ? O_APPEND : O_TRUNC);
  UniqueFd out(::open(target.c_str(), flags, 0666));
  if (!out.valid()) return error_from_errno(errno, target);
  return pump(data, out.get(), {false, 0});
}

}  // namespace vwin::spooler
