// A printer server on a free loopback port in a temporary folder, running on its own thread, and a
// sender that delivers one job per connection and waits (bounded) until the printer closes it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <png.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "printer_server.h"
#include "printer_test_support.h"

namespace vwin::printer::testing {

class RunningPrinter {
 public:
  explicit RunningPrinter(const std::filesystem::path& folder) : server_(PrinterPaths(folder)) {
    std::string error;
    started_ = server_.start(0, error);
    EXPECT_TRUE(started_) << error;
    if (started_) thread_ = std::thread([this] { server_.serve(); });
  }
  ~RunningPrinter() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::uint16_t port() const { return server_.port(); }

 private:
  PrinterServer server_;
  bool started_ = false;
  std::thread thread_;
};

// A connection to the printer; the job is the bytes written before finish().
class Sender {
 public:
  explicit Sender(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const timeval limit{10, 0};  // a bound on every wait below, not a pause
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Sender() { ::close(fd_); }
  bool write(const Bytes& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return connected_;
  }
  // Ends the job and waits until the printer has written it and closed the connection.
  bool finish() {
    ::shutdown(fd_, SHUT_WR);
    char byte;
    return ::read(fd_, &byte, 1) == 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

inline bool send_job(std::uint16_t port, const Bytes& job) {
  Sender sender(port);
  return sender.write(job) && sender.finish();
}

// A receipt picture read back from its PNG as gray levels.
inline GrayBitmap read_png(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_GRAY;
  GrayBitmap picture(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) return {};
  return picture;
}

inline std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vwin::printer::testing
