// Ports: the local ones, enumeration at levels 1 and 2, the standard TCP/IP port monitor's "AddPort" and
// "DeletePort" through XcvDataW, and DeletePort.
#include <cstring>

#include "registry/registry.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

// PortTest adds helpers that list the ports by name and build version-1 records for the TCP/IP
// monitor's "AddPort" command.
class PortTest : public SpoolerTest {
 protected:
  // Uses the two-call protocol: the first call only learns the size, and its FALSE result is
  // ignored. If the second call fails, the vector comes back empty, so listed() then reports every
  // port as absent.
  std::vector<std::string> port_names() {
    DWORD needed = 0, returned = 0;
    EnumPortsA(nullptr, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    std::vector<std::string> names;
    if (!EnumPortsA(nullptr, 1, buffer.data(), needed, &needed, &returned)) return names;
    // The PORT_INFO_1A records sit at the start of the buffer and their name pointers point
    // further into the same buffer. Each name is copied into a std::string before the buffer goes
    // out of scope.
    const auto* info = reinterpret_cast<const PORT_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) names.emplace_back(info[i].pName);
    return names;
  }
  // Enumerates again on every call, so the answer reflects the most recent add or delete.
  bool listed(const std::string& port) {
    for (const auto& name : port_names())
      if (name == port) return true;
    return false;
  }
  // Fills only the name, version, protocol, size, host and port number; every other field stays
  // zero from the value-initialisation. Each copy stops one character short of its array, so the
  // zeroed last element keeps the string terminated and a longer name is cut off.
  static PORT_DATA_1 port_record(const std::u16string& name, const std::u16string& host) {
    PORT_DATA_1 data{};
    name.copy(data.sztPortName, MAX_PORTNAME_LEN - 1);
    data.dwVersion = 1;
    data.dwProtocol = PROTOCOL_RAWTCP_TYPE;
    // cbSize covers the whole record. The "short record" case below passes 900 as the input size
    // instead, and the monitor must reject it.
    data.cbSize = sizeof data;
    host.copy(data.sztHostAddress, MAX_NETWORKNAME_LEN - 1);
    data.dwPortNumber = 9100;
    return data;
  }
};

// Pins the record's size and field offsets, because XcvDataW passes the raw bytes and the monitor
// reads each field at a fixed offset. A change in a field length or in padding would move these
// numbers and fail here first.
TEST_F(PortTest, TheVersionOnePortRecordHasThePlatformsLayout) {
  EXPECT_EQ(sizeof(PORT_DATA_1), 964u);
  EXPECT_EQ(offsetof(PORT_DATA_1, dwVersion), 128u);
  EXPECT_EQ(offsetof(PORT_DATA_1, sztHostAddress), 144u);
  EXPECT_EQ(offsetof(PORT_DATA_1, sztSNMPCommunity), 242u);
  EXPECT_EQ(offsetof(PORT_DATA_1, dwDoubleSpool), 308u);
  EXPECT_EQ(offsetof(PORT_DATA_1, sztQueue), 312u);
  EXPECT_EQ(offsetof(PORT_DATA_1, sztIPAddress), 378u);
  EXPECT_EQ(offsetof(PORT_DATA_1, Reserved), 410u);
  EXPECT_EQ(offsetof(PORT_DATA_1, dwPortNumber), 952u);
  EXPECT_EQ(offsetof(PORT_DATA_1, dwSNMPDevIndex), 960u);
}

TEST_F(PortTest, LocalPortsAtBothLevels) {
  // The fixed local ports come back in this exact order when machine.ini connects nothing more.
  EXPECT_EQ(port_names(), (std::vector<std::string>{"LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:", "COM3:", "COM4:",
                                                    "COM5:", "COM6:", "COM7:", "COM8:", "FILE:"}));
  DWORD needed = 0, returned = 0;
  std::vector<BYTE> buffer;
  // The cases share needed and buffer and must run in this order. The size question sets needed,
  // "short" allocates the full size but offers two bytes less, "exact" reuses that buffer, and
  // "level 3" supplies a full buffer so that only the level is wrong.
  run_cases({
      {"size question", [&] { return EnumPortsW(nullptr, 2, nullptr, 0, &needed, &returned); }, FALSE,
       ERROR_INSUFFICIENT_BUFFER},
      {"short",
       [&] {
         buffer.assign(needed, 0);
         return EnumPortsW(nullptr, 2, buffer.data(), needed - 2, &needed, &returned);
       },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"exact", [&] { return EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &returned); }, TRUE, kSentinel},
      {"level 3", [&] { return EnumPortsW(nullptr, 3, buffer.data(), needed, &needed, &returned); }, FALSE,
       ERROR_INVALID_LEVEL},
  });
  // Reads the level-2 records that the "exact" case wrote; the first record is expected to be
  // LPT1: on the local port monitor, readable and writable.
  const auto* first = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
  EXPECT_EQ(std::u16string(first->pPortName), u"LPT1:");
  EXPECT_EQ(std::u16string(first->pMonitorName), u"Local Port");
  EXPECT_EQ(first->fPortType, static_cast<DWORD>(PORT_TYPE_WRITE | PORT_TYPE_READ));
}

TEST_F(PortTest, UsbPortsThatMachineIniConnects) {
  // connect_port rewrites machine.ini and reattaches the machine; the USB port is listed only
  // after that.
  connect_port("USB001", "file:/dev/null");
  EXPECT_TRUE(listed("USB001"));
}

// add_tcp_port returns the monitor's own status. The port's settings land in a registry key named
// after the port under the monitor's Ports key.
TEST_F(PortTest, AddPortKeepsTheHostAndPortNumberAsWindowsDoes) {
  ASSERT_EQ(add_tcp_port(u"KVIP_192.168.1.20", u"192.168.1.20", 9100), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(listed("KVIP_192.168.1.20"));
  const std::u16string key =
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\KVIP_192.168.1.20";
  // A host given as a numeric address is stored as IPAddress.
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE, key, u"IPAddress", registry::View::native), u"192.168.1.20");
  EXPECT_EQ(registry::read_dword(HKEY_LOCAL_MACHINE, key, u"PortNumber", registry::View::native), 9100u);
  // Protocol holds the value add_tcp_port requested, PROTOCOL_RAWTCP_TYPE.
  EXPECT_EQ(registry::read_dword(HKEY_LOCAL_MACHINE, key, u"Protocol", registry::View::native), 1u);
  // A host given as a name is stored as HostName instead of IPAddress.
  ASSERT_EQ(add_tcp_port(u"Printer Room", u"printer.example", 9101), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(registry::read_string(
                HKEY_LOCAL_MACHINE,
                u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\Printer Room",
                u"HostName", registry::View::native),
            u"printer.example");
}

// A TRUE return from XcvDataW only means the command reached the monitor; the monitor's answer
// arrives in status. For that reason most cases require both the return value and a particular
// status.
TEST_F(PortTest, XcvDataCallsAndTheirStatus) {
  // Two handles to the same monitor differ only in the access requested, so the "without
  // administer access" case can show that AddPort checks the handle's rights.
  PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  PRINTER_DEFAULTSW enumerate{nullptr, nullptr, SERVER_ACCESS_ENUMERATE};
  HANDLE xcv = nullptr, reader = nullptr, unknown = nullptr;
  // A name of the form ",XcvMonitor <monitor>" opens the monitor's configuration interface rather
  // than a printer.
  ASSERT_TRUE(OpenPrinterW(const_cast<WCHAR*>(u",XcvMonitor Standard TCP/IP Port"), &xcv, &administer));
  ASSERT_TRUE(OpenPrinterW(const_cast<WCHAR*>(u",XcvMonitor Standard TCP/IP Port"), &reader, &enumerate));
  // The closers release both handles when the test ends, including when a later ASSERT returns
  // early.
  PrinterHandleCloser close_xcv(xcv), close_reader(reader);
  PORT_DATA_1 data = port_record(u"KVIP_10.0.0.5", u"10.0.0.5");
  // A record with an empty host must be refused with ERROR_INVALID_PARAMETER.
  PORT_DATA_1 no_host = port_record(u"KVIP_X", u"");
  // The removal record starts zeroed; only its port name and version are set.
  DELETE_PORT_DATA_1 removal{};
  std::u16string(u"KVIP_10.0.0.5").copy(removal.psztPortName, MAX_PORTNAME_LEN - 1);
  removal.dwVersion = 1;
  BYTE output[260];
  // Starting values of 99 make a call that never writes these outputs visible. The final check
  // expects needed to be 0.
  DWORD needed = 99, status = 99;
  // Resets status before every call, so a status left over from an earlier case cannot satisfy a
  // later check.
  auto call = [&](HANDLE handle, const WCHAR* command, const void* input, DWORD size) {
    status = 99;
    return XcvDataW(handle, command, static_cast<PBYTE>(const_cast<void*>(input)), size, output, sizeof output, &needed,
                    &status);
  };
  // Order matters: "add again" relies on "add", "delete again" relies on "delete", and the port is
  // removed again by the end of the run.
  run_cases({
      {"unknown monitor",
       [&] { return OpenPrinterW(const_cast<WCHAR*>(u",XcvMonitor No Such Monitor"), &unknown, &administer); }, FALSE,
       ERROR_INVALID_PRINTER_NAME},
      {"add", [&] { return call(xcv, u"AddPort", &data, sizeof data) && status == ERROR_SUCCESS; }, TRUE, kSentinel},
      {"add again", [&] { return call(xcv, u"AddPort", &data, sizeof data) && status == ERROR_ALREADY_EXISTS; }, TRUE,
       kSentinel},
      {"short record", [&] { return call(xcv, u"AddPort", &data, 900) && status == ERROR_INVALID_PARAMETER; }, TRUE,
       kSentinel},
      {"no host", [&] { return call(xcv, u"AddPort", &no_host, sizeof no_host) && status == ERROR_INVALID_PARAMETER; },
       TRUE, kSentinel},
      {"unknown command",
       [&] { return call(xcv, u"Frobnicate", &data, sizeof data) && status == ERROR_INVALID_PARAMETER; }, TRUE,
       kSentinel},
      {"without administer access", [&] { return call(reader, u"AddPort", &data, sizeof data); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"not an Xcv handle", [&] { return call(nullptr, u"AddPort", &data, sizeof data); }, FALSE, ERROR_INVALID_HANDLE},
      {"delete", [&] { return call(xcv, u"DeletePort", &removal, sizeof removal) && status == ERROR_SUCCESS; }, TRUE,
       kSentinel},
      {"delete again",
       [&] { return call(xcv, u"DeletePort", &removal, sizeof removal) && status == ERROR_UNKNOWN_PORT; }, TRUE,
       kSentinel},
  });
  // needed is 0 after the last call, so the DeletePort command reports no output bytes.
  EXPECT_EQ(needed, 0u);
  EXPECT_FALSE(listed("KVIP_10.0.0.5"));
}

// A port that a printer uses must be refused with ERROR_BUSY. Once that printer is deleted, the
// same DeletePortA call succeeds.
TEST_F(PortTest, DeletePortOfANetworkPrinter) {
  ASSERT_EQ(add_tcp_port(u"KVIP_10.0.0.5", u"10.0.0.5", 9100), static_cast<DWORD>(ERROR_SUCCESS));
  add_driver(u"Receipt Driver");
  ASSERT_EQ(add_printer(u"RKT-50(E)", u"Receipt Driver", u"KVIP_10.0.0.5"), ERROR_SUCCESS);
  // The ANSI and wide entry points are both exercised. A local port such as LPT3: cannot be
  // deleted and gives ERROR_NOT_SUPPORTED rather than ERROR_UNKNOWN_PORT.
  run_cases({
      {"in use", [&] { return DeletePortA(nullptr, nullptr, const_cast<char*>("KVIP_10.0.0.5")); }, FALSE, ERROR_BUSY},
      {"unknown", [&] { return DeletePortW(nullptr, nullptr, const_cast<WCHAR*>(u"KVIP_1.2.3.4")); }, FALSE,
       ERROR_UNKNOWN_PORT},
      {"a local port", [&] { return DeletePortW(nullptr, nullptr, const_cast<WCHAR*>(u"LPT3:")); }, FALSE,
       ERROR_NOT_SUPPORTED},
      {"printer deleted",
       [&] {
         // The closer closes the handle after DeletePrinter, so the handle to the deleted printer
         // is still released.
         PrinterHandleCloser printer(open(u"RKT-50(E)", PRINTER_ALL_ACCESS));
         return DeletePrinter(printer.get());
       },
       TRUE, kSentinel},
      {"no longer in use", [&] { return DeletePortA(nullptr, nullptr, const_cast<char*>("KVIP_10.0.0.5")); }, TRUE,
       kSentinel},
  });
  EXPECT_FALSE(listed("KVIP_10.0.0.5"));
}

}  // namespace
}  // namespace vwin::spooler::testing
