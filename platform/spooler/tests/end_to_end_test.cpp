// The whole road of a raw job: a driver, a network port made through the standard TCP/IP monitor's
// "AddPort", a printer on it, and a document written in blocks that a printer listening on the
// loopback interface receives exactly once, in order.
#include <string>

#include "loopback_listener.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

using EndToEndTest = SpoolerTest;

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
