// The whole road of a raw job: a driver, a network port made through the standard TCP/IP monitor's
// "AddPort", a printer on it, and a document written in blocks that a printer listening on the
// loopback interface receives exactly once, in order.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "base/base.h"
#include "loopback_listener.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

using EndToEndTest = SpoolerTest;

// A printer whose port takes connections (the kernel completes them) that nobody ever reads: its receive
// buffer is small, so a large job soon fills it and the sender has nowhere to put the rest.
class SilentPrinter {
 public:
  SilentPrinter() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int small = 4096;
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(socket_, 8);
  }
  ~SilentPrinter() { ::close(socket_); }
  SilentPrinter(const SilentPrinter&) = delete;
  SilentPrinter& operator=(const SilentPrinter&) = delete;

  std::uint16_t port() const { return port_; }
  // The connections made to it so far.
  int connections() const {
    int count = 0;
    for (int connection; (connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++count)
      ::close(connection);
    return count;
  }

 private:
  int socket_ = -1;
  std::uint16_t port_ = 0;
};

// The printer accepts the job's connection and never reads: each delivery gives up after the printer's
// transmission retry timeout of machine time, the job goes to its error state with the reason, and is
// tried again, three times in all, the same timeout apart. No real time passes.
TEST_F(EndToEndTest, APrinterThatNeverReadsTimesOutAndTheJobIsRetried) {
  SilentPrinter printer;
  add_driver(u"Receipt Driver");
  ASSERT_EQ(add_tcp_port(u"KVIP_127.0.0.1", u"127.0.0.1", printer.port()), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(add_printer(u"RKT-50(E)", u"Receipt Driver", u"KVIP_127.0.0.1"), ERROR_SUCCESS);
  const std::uint64_t started = clock::now_ms();
  ASSERT_NE(print(u"RKT-50(E)", {std::string(16 << 20, 'x')}), 0u);
  const std::uint64_t machine_time = clock::now_ms() - started;
  EXPECT_GE(machine_time, 5 * 45000u) << "three stalls of 45 s and two waits of 45 s between the attempts";
  EXPECT_LT(machine_time, 6 * 45000u);
  EXPECT_EQ(printer.connections(), 3);
  PrinterHandleCloser handle(open(u"RKT-50(E)"));
  std::vector<BYTE> storage;
  const auto jobs = jobs_of(handle.get(), storage);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].Status & JOB_STATUS_ERROR);
  ASSERT_NE(jobs[0].pStatus, nullptr);
  EXPECT_EQ(std::u16string(jobs[0].pStatus), u"The semaphore timeout period has expired.");
}

TEST_F(EndToEndTest, RawJobReachesTheNetworkPrinterOnceAndInOrder) {
  LoopbackListener printer;
  add_driver(u"Receipt Driver");
  ASSERT_EQ(add_tcp_port(u"KVIP_127.0.0.1", u"127.0.0.1", printer.port()), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(add_printer(u"RKT-50(E)", u"Receipt Driver", u"KVIP_127.0.0.1"), ERROR_SUCCESS);
  std::string large(300000, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + 3);
  const std::vector<std::string> blocks = {std::string("\x1b\x63\x3b\x01", 4),
                                           std::string("\x1d\x28\x41\x02\x00\x00\x02", 7), large,
                                           std::string("\x1b\x63\x3b\x00", 4)};
  ASSERT_NE(print(u"RKT-50(E)", blocks), 0u);
  std::string expected;
  for (const auto& block : blocks) expected += block;
  EXPECT_EQ(printer.first_connection(), expected);
  EXPECT_EQ(printer.waiting_connections(), 0);
  PrinterHandleCloser handle(open(u"RKT-50(E)"));
  std::vector<BYTE> storage;
  EXPECT_EQ(info2(handle.get(), storage).cJobs, 0u);
}

TEST_F(EndToEndTest, APrinterThatDoesNotAnswerKeepsTheJob) {
  std::uint16_t closed_port;
  {
    LoopbackListener gone;
    closed_port = gone.port();
  }
  add_driver(u"Receipt Driver");
  ASSERT_EQ(add_tcp_port(u"KVIP_127.0.0.1", u"127.0.0.1", closed_port), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(add_printer(u"RKT-50(E)", u"Receipt Driver", u"KVIP_127.0.0.1"), ERROR_SUCCESS);
  ASSERT_NE(print(u"RKT-50(E)", {"lost"}), 0u);
  PrinterHandleCloser handle(open(u"RKT-50(E)"));
  std::vector<BYTE> storage;
  const auto jobs = jobs_of(handle.get(), storage);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].Status & JOB_STATUS_ERROR);
}

TEST_F(EndToEndTest, APortConnectedToATcpDevice) {
  LoopbackListener device;
  connect_port("COM2:", "tcp:127.0.0.1:" + std::to_string(device.port()));
  add_driver(u"Receipt Driver");
  ASSERT_EQ(add_printer(u"RKT-50(S)", u"Receipt Driver", u"COM2:"), ERROR_SUCCESS);
  ASSERT_NE(print(u"RKT-50(S)", {"serial ", "bytes"}), 0u);
  EXPECT_EQ(device.first_connection(), "serial bytes");
}

}  // namespace
}  // namespace vwin::spooler::testing
