#include "spooler/device_io.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/base.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::spooler {
namespace {

constexpr std::size_t kChunk = 1 << 20;

// Waits for a non-blocking connect to finish.
bool connected_within(int fd, std::chrono::milliseconds timeout) {
  pollfd watch{fd, POLLOUT, 0};
  int ready;
  do {
    ready = ::poll(&watch, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

UniqueFd connect_to(const addrinfo& address, std::chrono::milliseconds timeout) {
  UniqueFd fd(::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol));
  if (!fd.valid()) return {};
  if (::connect(fd.get(), address.ai_addr, address.ai_addrlen) != 0 &&
      (errno != EINPROGRESS || !connected_within(fd.get(), timeout)))
    return {};
  const int flags = ::fcntl(fd.get(), F_GETFL);
  ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool write_all(int fd, const char* data, std::size_t size, bool socket) {
  while (size > 0) {
    const ssize_t n = socket ? ::send(fd, data, size, MSG_NOSIGNAL) : ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies the data file to `out` in large chunks; false on a read or write failure.
bool pump(const std::filesystem::path& data, int out, bool socket) {
  UniqueFd in(::open(data.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return false;
  std::vector<char> buffer(kChunk);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write_all(out, buffer.data(), static_cast<std::size_t>(n), socket)) return false;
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
bool send_file(const std::filesystem::path& data, int socket) {
  UniqueFd in(::open(data.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!in.valid() || ::fstat(in.get(), &st) != 0) return false;
  SigpipeBlock blocked;
  for (off_t offset = 0; offset < st.st_size;) {
    const ssize_t n = ::sendfile(socket, in.get(), &offset, static_cast<std::size_t>(st.st_size - offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EINVAL || errno == ENOSYS)) return pump(data, socket, true);
    if (n <= 0) return false;
  }
  return true;
}

}  // namespace

DWORD send_file_over_tcp(const std::string& host, std::uint16_t port, const std::filesystem::path& data,
                         std::chrono::milliseconds connect_timeout) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return ERROR_BAD_NETPATH;
  UniqueFd connection;
  for (addrinfo* address = found; address && !connection.valid(); address = address->ai_next)
    connection = connect_to(*address, connect_timeout);
  freeaddrinfo(found);
  if (!connection.valid()) return ERROR_NOT_CONNECTED;
  if (!send_file(data, connection.get())) return ERROR_WRITE_FAULT;
  ::shutdown(connection.get(), SHUT_WR);
  return ERROR_SUCCESS;
}

DWORD copy_file_to(const std::filesystem::path& data, const std::filesystem::path& target, FileMode mode) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == FileMode::append ? O_APPEND : O_TRUNC);
  UniqueFd out(::open(target.c_str(), flags, 0666));
  if (!out.valid()) return error_from_errno(errno, target);
  return pump(data, out.get(), false) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

}  // namespace vwin::spooler
