// A printer's raw port on the loopback interface for the tests: listens on an ephemeral port and keeps
// what each connection sends, on a thread of the test.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vwin::spooler::testing {

class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::uint16_t port() const { return port_; }
  // Waits for the first connection to end and returns what it sent; then counts the connections still
  // waiting to be accepted (there should be none).
  std::string first_connection();
  int waiting_connections() const;

 private:
  int socket_ = -1;
  std::uint16_t port_ = 0;
  std::thread reader_;
  std::string received_;
};

}  // namespace vwin::spooler::testing
