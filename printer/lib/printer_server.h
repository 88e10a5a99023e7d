// The printer on the network: a raw TCP port on the loopback interface. Each connection is one job;
// the printer closes the connection once the job's folder is written, so a sender that waits for the
// end of the connection knows the job is on paper.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "logo.h"
#include "printer_state.h"

namespace vwin::printer {

class PrinterServer {
 public:
  explicit PrinterServer(PrinterPaths paths);
  ~PrinterServer();
  PrinterServer(const PrinterServer&) = delete;
  PrinterServer& operator=(const PrinterServer&) = delete;

  // Loads the NV logo memory and listens on 127.0.0.1:port (0: any free port).
  bool start(std::uint16_t port, std::string& error);
  std::uint16_t port() const { return port_; }
  // Serves connections until stop(); then waits for the jobs in progress.
  void serve();
  // Safe from a signal handler and from any thread.
  void stop();

 private:
  static constexpr std::size_t kMaxConnections = 16;  // jobs received at once; more wait to be accepted
  static constexpr char kStopByte = 1;
  static constexpr char kConnectionEndedByte = 2;

  void handle(int connection);
  void wake(char reason);

  PrinterPaths paths_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;

  std::mutex memory_mutex_;  // the logo memory and job numbers: jobs are interpreted one at a time
  LogoMemory memory_;
  int last_job_ = 0;

  std::mutex connections_mutex_;
  std::condition_variable connections_done_;
  std::set<int> connections_;
};

}  // namespace vwin::printer
