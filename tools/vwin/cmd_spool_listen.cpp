// vwin listen: a stand-in printer on the loopback interface. It accepts connections on a TCP port (a raw
// port such as 9100, or 0 for any free one) and appends what each connection sends to a file, so a
// network printer's port can point at it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"

namespace vwin::cli {
namespace {

using namespace spool;

constexpr const char* kUsage = "vwin listen PORT -o FILE [-c CONNECTIONS]";

// Receives one connection to its end, appending to the file; the number of bytes.
std::size_t receive(int connection, std::ofstream& out) {
  char chunk[65536];
  std::size_t total = 0;
  for (ssize_t n; (n = ::read(connection, chunk, sizeof chunk)) > 0; total += static_cast<std::size_t>(n))
    out.write(chunk, n);
  out.flush();
  return total;
}

int listen_on(int fd, unsigned port, const std::string& file, long connections) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t length = sizeof address;
  const int reuse = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::cerr << "vwin: cannot listen on 127.0.0.1:" << port << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) {
    std::cerr << "vwin: cannot write " << file << "\n";
    return 1;
  }
  std::cout << "Listening on 127.0.0.1:" << ntohs(address.sin_port) << ", saving to " << file << std::endl;
  for (long served = 0; connections <= 0 || served < connections; ++served) {
    const int connection = ::accept(fd, nullptr, nullptr);
    if (connection < 0) return 1;
    const std::size_t bytes = receive(connection, out);
    ::close(connection);
    std::cout << "Received " << bytes << " bytes" << std::endl;
  }
  return 0;
}

int listen_command(Context& context) {
  const Switches s(context.args, {"-o", "-c"});
  if (!s.ok() || s.positional().size() != 1 || !s.value("-o")) return usage(kUsage);
  const std::string& port_text = s.positional()[0];
  const auto port = parse_number(port_text, 0, 65535);
  if (!port) return refuse_value("listen", port_text, "a port number from 0 (any free port) to 65535");
  const std::string count_text = s.value("-c").value_or("0");
  const auto count = parse_number(count_text, 0, 1000000);
  if (!count) return refuse_value("-c", count_text, "a number of connections from 0 to 1000000");
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 1;
  const int result = listen_on(fd, static_cast<unsigned>(*port), *s.value("-o"), static_cast<long>(*count));
  ::close(fd);
  return result;
}

}  // namespace

VWIN_COMMAND({"listen", "PORT -o FILE [-c CONNECTIONS]  receive raw jobs on 127.0.0.1:PORT into FILE", listen_command,
              false});

}  // namespace vwin::cli
