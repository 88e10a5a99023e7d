// vwin prnport: lists ports, adds and deletes standard TCP/IP ports and shows a port's configuration,
// with the switches of the platform's prnport script.
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "registry/registry.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

using namespace spool;

// Usage text: -o defaults to raw and -n to 9100; -d and -g each need -r.
constexpr const char* kUsage =
    "vwin prnport -l | -a -r PORT -h HOST [-o raw|lpr] [-n NUMBER] [-q QUEUE] | -d -r PORT | -g -r PORT";
// The prefix ends in a backslash, so appending a port name gives that port's key.
constexpr std::u16string_view kTcpPorts =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\";

int list() {
  std::vector<BYTE> storage;
  std::vector<PORT_INFO_2W> ports;
  if (!enumerate<PORT_INFO_2W>([](LPBYTE buffer, DWORD size, LPDWORD needed,
                                  LPDWORD returned) { return EnumPortsW(nullptr, 2, buffer, size, needed, returned); },
                               storage, ports))
    return fail("EnumPorts", GetLastError());
  // Level 2 gives the port name, monitor and description, printed as one block per port.
  for (const auto& port : ports)
    std::cout << "Port name " << narrow(port.pPortName) << "\nMonitor " << narrow(port.pMonitorName) << "\nDescription "
              << narrow(port.pDescription) << "\n\n";
  std::cout << "Number of ports enumerated " << ports.size() << "\n";
  return 0;
}

// Reads the port's values straight from the monitor's registry key. A port with no key fails with
// ERROR_UNKNOWN_PORT.
int show(const std::string& name) {
  const std::u16string key = std::u16string(kTcpPorts) + wide(name);
  if (!registry::key_exists(HKEY_LOCAL_MACHINE, key, registry::View::native))
    return fail("port " + name, ERROR_UNKNOWN_PORT);
  // A missing string value reads as empty, and a missing number reads as 0.
  auto text = [&](const char16_t* value) {
    return narrow(registry::read_string(HKEY_LOCAL_MACHINE, key, value, registry::View::native).value_or(u"").c_str());
  };
  auto number = [&](const char16_t* value) {
    return registry::read_dword(HKEY_LOCAL_MACHINE, key, value, registry::View::native).value_or(0);
  };
  // The IP address is preferred, and the host name is shown only when no address is stored.
  const std::string address = text(u"IPAddress");
  // Only the LPR protocol value shows "LPR"; any other value, including a missing one, shows
  // "RAW".
  std::cout << "Port name " << name << "\nHost address " << (address.empty() ? text(u"HostName") : address)
            << "\nProtocol " << (number(u"Protocol") == PROTOCOL_LPR_TYPE ? "LPR" : "RAW") << "\nPort number "
            << number(u"PortNumber") << "\nQueue " << text(u"Queue") << "\nSNMP "
            << (number(u"SNMP Enabled") ? "Enabled" : "Disabled") << "\n";
  return 0;
}

int add(const Switches& s) {
  auto name = s.value("-r"), host = s.value("-h");
  if (!name || !host) return usage(kUsage);
  const std::string protocol = s.value("-o").value_or("raw");
  if (protocol != "raw" && protocol != "lpr") return refuse_value("-o", protocol, "a protocol (raw or lpr)");
  const std::string number = s.value("-n").value_or("9100");
  const auto port_number = parse_number(number, 1, 65535);
  if (!port_number) return refuse_value("-n", number, "a port number from 1 to 65535");
  PORT_DATA_1 data{};
  // Each copy stops one character short of the field, so the last character, zeroed by data{},
  // always ends the string. Longer names are cut short.
  wide(*name).copy(data.sztPortName, MAX_PORTNAME_LEN - 1);
  // Version 1 and cbSize identify the structure as PORT_DATA_1.
  data.dwVersion = 1;
  data.dwProtocol = protocol == "lpr" ? PROTOCOL_LPR_TYPE : PROTOCOL_RAWTCP_TYPE;
  data.cbSize = sizeof data;
  wide(*host).copy(data.sztHostAddress, MAX_NETWORKNAME_LEN - 1);
  // The community is "public" and the device index is 1, but dwSNMPEnabled stays 0 from data{}, so
  // SNMP is off.
  std::u16string(u"public").copy(data.sztSNMPCommunity, MAX_SNMP_COMMUNITY_STR_LEN - 1);
  wide(s.value("-q").value_or("")).copy(data.sztQueue, MAX_QUEUENAME_LEN - 1);
  data.dwPortNumber = static_cast<DWORD>(*port_number);
  data.dwSNMPDevIndex = 1;
  // Administer access is what XcvDataW needs for AddPort.
  PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE xcv = nullptr;
  // This name opens the Standard TCP/IP Port monitor's configuration interface on the local
  // server.
  if (!OpenPrinterW(const_cast<WCHAR*>(u",XcvMonitor Standard TCP/IP Port"), &xcv, &administer))
    return fail("OpenPrinter", GetLastError());
  BYTE output[260];
  DWORD needed = 0, status = 0;
  const BOOL called =
      XcvDataW(xcv, u"AddPort", reinterpret_cast<PBYTE>(&data), sizeof data, output, sizeof output, &needed, &status);
  // If XcvDataW itself fails, the error comes from GetLastError. If the call goes through, status
  // holds the monitor's own result for AddPort.
  const DWORD error = called ? status : GetLastError();
  ClosePrinter(xcv);
  if (error != ERROR_SUCCESS) return fail("AddPort " + *name, error);
  std::cout << "Created port " << *name << "\n";
  return 0;
}

int remove(const std::string& name) {
  if (!DeletePortW(nullptr, nullptr, const_cast<WCHAR*>(wide(name).c_str())))
    return fail("DeletePort " + name, GetLastError());
  std::cout << "Deleted port " << name << "\n";
  return 0;
}

int prnport(Context& context) {
  // Here -h is the host, not a height. -s is accepted but never read.
  const Switches s(context.args, {"-r", "-h", "-o", "-n", "-q", "-s"});
  if (!s.ok()) return usage(kUsage);
  if (s.has("-l")) return list();
  // The modes are checked in the order -l, -a, -d, -g. -a checks its own switches, while -d and -g
  // need -r here.
  if (s.has("-a")) return add(s);
  if (s.has("-d") && s.value("-r")) return remove(*s.value("-r"));
  if (s.has("-g") && s.value("-r")) return show(*s.value("-r"));
  return usage(kUsage);
}

}  // namespace

VWIN_COMMAND({"prnport", "-l | -a -r PORT -h HOST [-n NUMBER] | -d -r PORT | -g -r PORT  ports", prnport, true});

}  // namespace vwin::cli
