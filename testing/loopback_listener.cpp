/*
 * Listens on a loopback TCP port chosen by the system and records what the first client sends. A
 * background thread accepts that one connection and reads it to the end. first_connection joins
 * the thread before returning the data, so the data is complete and no longer being written.
 * Further connections stay queued for waiting_connections to count.
 */
#include "loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vwin::spooler::testing {

LoopbackListener::LoopbackListener() {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address asks for port 0, so the system picks a free port; getsockname reads the
  // chosen port back.
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket_, 4) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on the loopback interface");
  port_ = ntohs(address.sin_port);
  // Accepts only one connection and reads it until the client closes it.
  reader_ = std::thread([this] {
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    char chunk[65536];
    ssize_t n;
    while ((n = ::read(connection, chunk, sizeof chunk)) > 0) received_.append(chunk, static_cast<std::size_t>(n));
    ::close(connection);
  });
}

LoopbackListener::~LoopbackListener() {
  ::shutdown(socket_, SHUT_RDWR);  // ends an accept that is still waiting
  if (reader_.joinable()) reader_.join();
  ::close(socket_);
}

std::string LoopbackListener::first_connection() {
  // After the join the reader has finished, so `received_` is complete and no longer written.
  if (reader_.joinable()) reader_.join();
  return received_;
}

int LoopbackListener::waiting_connections() const {
  const int flags = ::fcntl(socket_, F_GETFL);
  ::fcntl(socket_, F_SETFL, flags | O_NONBLOCK);
  int count = 0;
  // The socket is made non-blocking for the count, so the loop ends when no connection is left,
  // and the flags are restored afterwards; each counted connection is closed unread.
  for (int connection; (connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++count)
    ::close(connection);
  ::fcntl(socket_, F_SETFL, flags);
  return count;
}

}  // namespace vwin::spooler::testing
