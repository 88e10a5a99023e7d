// Ports: the serial settings string and value, the TCP/IP monitor's port record byte by byte, the USB
// port records in the 64-bit registry view, and the printer-name suffixes.
#include "ports.h"

#include <cstring>
#include <vector>

#include "engine_fixture.h"
#include "winreg.h"

namespace {

// Every test here runs on a 64-bit Windows 7 machine seen from the 32-bit process, so registry
// reads must name their view explicitly.
class PortsTest : public vwin::testing::MachineTest {
 protected:
  PortsTest() : MachineTest({"7", vwin::Arch::x64, 0x0409, vwin::Bitness::b32}) {}
  void SetUp() override { engine_test::PointEngineAtPackage(); }

  // Returns 0xEEEEEEEE when the key cannot be opened and 0xFFFFFFFF when the key opens but the
  // value is missing, so a test can tell the two apart.
  DWORD ReadDword(const char* key, const char* value, REGSAM view) {
    DWORD data = 0xFFFFFFFF, size = 4;
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | view, &k) != ERROR_SUCCESS) return 0xEEEEEEEE;
    RegQueryValueExA(k, value, nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(k);
    return data;
  }
};

TEST_F(PortsTest, SerialSettingsStrings) {
  struct Case {
    SerialSettings settings;
    const char* text;
  };
  // The string orders rate, parity, data bits, stop bits and flow, while SerialSettings takes data
  // bits before parity. A stop count of 1.5 prints as 1.5, and a blank flow character stays a
  // space.
  for (const auto& c : std::vector<Case>{{{9600, 8, 'n', 1, 'p'}, "9600,n,8,1,p"},
                                         {{19200, 7, 'e', 1.5, 'x'}, "19200,e,7,1.5,x"},
                                         {{115200, 8, 'n', 2, ' '}, "115200,n,8,2, "}})
    EXPECT_EQ(SerialSettingsString(c.settings), c.text);
}

TEST_F(PortsTest, SerialSettingsGoUnderThePortsKeyByTheComName) {
  HKEY key = nullptr;
  // The Ports key is created first in the 64-bit view. The value is then expected under COM1:
  // although the port is given as KVCOM1:, so the KV prefix is dropped.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Ports", 0, nullptr, 0,
                            KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  WriteSerialSettings("KVCOM1:", {115200, 8, 'n', 1, 'p'});
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Ports", 0,
                KEY_READ | KEY_WOW64_64KEY, &key);
  char text[64] = {};
  DWORD size = sizeof text;
  EXPECT_EQ(RegQueryValueExA(key, "COM1:", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "115200,n,8,1,p");
  RegCloseKey(key);
}

TEST_F(PortsTest, NetworkPortRecordIsTheMonitorsVersionOneLayout) {
  const PORT_DATA_1 record = NetworkPortRecord("KVIP_192.168.1.20", "192.168.1.20");
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  auto dword = [&](std::size_t at) {
    DWORD v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  // Reads a UTF-16 field as ASCII, taking the low byte of each two-byte unit and stopping at the
  // first zero unit or after `chars` units.
  auto text = [&](std::size_t at, std::size_t chars) {
    std::string out;
    for (std::size_t i = 0; i < chars && (bytes[at + 2 * i] | bytes[at + 2 * i + 1]); ++i)
      out += static_cast<char>(bytes[at + 2 * i]);
    return out;
  };
  // Offsets follow PORT_DATA_1. The name is at 0, and version 1, protocol 1 and size 964 are at
  // 128 to 136. The address goes in the host-address field at 144, community "public" is at 242,
  // and double spool 1 is at 308. The queue and IP-address fields are empty, and the reserved
  // block plus two alignment bytes are zero up to 952. Port 9100, SNMP off and index 1 end the
  // record.
  ASSERT_EQ(sizeof record, 964u);
  EXPECT_EQ(text(0, 64), "KVIP_192.168.1.20");
  EXPECT_EQ(dword(128), 1u);
  EXPECT_EQ(dword(132), 1u);
  EXPECT_EQ(dword(136), 964u);
  EXPECT_EQ(dword(140), 0u);
  EXPECT_EQ(text(144, 49), "192.168.1.20");
  EXPECT_EQ(text(242, 33), "public");
  EXPECT_EQ(dword(308), 1u);
  EXPECT_EQ(text(312, 33), "");
  EXPECT_EQ(text(378, 16), "");
  for (std::size_t i = 410; i < 952; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(dword(952), 9100u);
  EXPECT_EQ(dword(956), 0u);
  EXPECT_EQ(dword(960), 1u);
}

TEST_F(PortsTest, UsbPortRecordsLandInThe64BitView) {
  // The registered name drops the X from the model part, while the printer-port record keeps the
  // full port name.
  const std::string registered = RegisteredUsbPortName("USB_RKT-70X_3");
  EXPECT_EQ(registered, "USB_RKT-70_3");
  ASSERT_TRUE(RecordUsbPortName(registered, 7, true));
  RecordPrinterPort("USB_RKT-70X_3", true);
  EXPECT_EQ(ReadDword("SOFTWARE\\VELTRAN\\PORTNAME", "USB_RKT-70_3", KEY_WOW64_64KEY), 7u);
  EXPECT_EQ(ReadDword("SOFTWARE\\VELTRAN\\PRINTERPORT", "USB_RKT-70X_3", KEY_WOW64_64KEY), 0u);
  // The key is absent from the 32-bit view, so the record bypassed redirection.
  EXPECT_EQ(ReadDword("SOFTWARE\\VELTRAN\\PORTNAME", "USB_RKT-70_3", KEY_WOW64_32KEY), 0xEEEEEEEEu);
  // Names with a backslash or a control character are refused.
  EXPECT_FALSE(RecordUsbPortName("USB_A\\B_1", 0, true));
  EXPECT_FALSE(RecordUsbPortName(std::string("USB_\x01_1"), 0, true));
}

TEST_F(PortsTest, PrinterNameSuffixes) {
  struct Case {
    const char* port;
    const char* suffix;
  };
  // Serial ports give (S) with or without the KV prefix, and a USB suffix carries the port's
  // trailing number.
  for (const auto& c : std::vector<Case>{{"KVCOM1:", "(S)"},
                                         {"COM2:", "(S)"},
                                         {"LPT1:", "(P)"},
                                         {"NET:", "(E)"},
                                         {"USB_RKT-50_1", "(U) 1"},
                                         {"USB_RKT-50_4", "(U) 4"}})
    EXPECT_EQ(PrinterNameSuffix(c.port), c.suffix) << c.port;
}

TEST_F(PortsTest, PortListIsReadable) {
  std::string message;
  EXPECT_TRUE(CheckPortEnumeration(message));
  EXPECT_EQ(message, "");
}

}  // namespace

namespace {

class NetworkPortTest : public vwin::testing::MachineTest {
 protected:
  // A 32-bit XP machine, so the monitor's key is read below without a view flag.
  NetworkPortTest() : MachineTest({"xp", vwin::Arch::x86, 0x0409, vwin::Bitness::b32}) {}
  void SetUp() override { engine_test::PointEngineAtPackage(); }

  // Both readers return a default on failure: empty text, or 0xFFFFFFFF for a number.
  std::string Text(HKEY key, const char* name) {
    char text[128] = {};
    DWORD size = sizeof text;
    RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    return text;
  }
  DWORD Number(HKEY key, const char* name) {
    DWORD value = 0xFFFFFFFF, size = 4;
    RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    return value;
  }
};

TEST_F(NetworkPortTest, PortIsStoredByTheStandardTcpIpMonitor) {
  std::string port;
  ASSERT_TRUE(AddNetworkPort("192.168.1.20", port));
  EXPECT_EQ(port, "KVIP_192.168.1.20");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                          "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\"
                          "KVIP_192.168.1.20",
                          0, KEY_READ, &key),
            ERROR_SUCCESS);
  // The address must be in exactly one of IPAddress and HostName; joining the two passes either
  // way.
  EXPECT_EQ(Text(key, "IPAddress") + Text(key, "HostName"), "192.168.1.20");
  EXPECT_EQ(Number(key, "Protocol"), 1u);
  EXPECT_EQ(Number(key, "PortNumber"), 9100u);
  EXPECT_EQ(Number(key, "Double Spool"), 1u);
  EXPECT_EQ(Text(key, "SNMP Community"), "public");
  EXPECT_EQ(Number(key, "SNMP Enabled"), 0u);
  EXPECT_EQ(Number(key, "SNMP Index"), 1u);
  RegCloseKey(key);
}

TEST_F(NetworkPortTest, AddressesThatAreNotAddressesMakeNoPort) {
  // The zero address gets its own text. A short address, an octet over 255, a host name, trailing
  // text and the empty string all get the add-port error.
  for (const char* address : {"0.0.0.0", "192.168.1", "192.168.1.300", "printer.local", "1.2.3.4\\x", ""}) {
    SCOPED_TRACE(address);
    std::string port;
    EXPECT_FALSE(AddNetworkPort(address, port));
    EXPECT_EQ(port, "");
    EXPECT_EQ(engine_test::TakeLastMessageBox(),
              std::string(address) == "0.0.0.0" ? "<IDS_ERR_IPADDRISNULL>" : "<IDS_ERR_ADDPORTERROR>");
  }
  // The first call has no buffer and only learns the size; the second lists the ports. No name may
  // start with KVIP_, which shows the refused addresses left no port behind.
  DWORD needed = 0, count = 0;
  EnumPortsA(nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPortsA(nullptr, 1, buffer.data(), needed, &needed, &count));
  const auto* ports = reinterpret_cast<PORT_INFO_1A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) EXPECT_NE(std::string(ports[i].pName).rfind("KVIP_", 0), 0u) << ports[i].pName;
}

}  // namespace
