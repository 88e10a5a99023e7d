/*
 * Keeps the ports of the TCP port monitor as registry data, one subkey per port under the
 * monitor's Ports key. find_tcp_port matches the name case-insensitively against the existing
 * subkeys and fills a TcpPortRecord, using a default for each value that is absent. save_tcp_port
 * collects every value in one RegistryBatch and returns the result of its apply. A host that
 * parses as dotted IPv4 goes into IPAddress and any other host goes into HostName; reading prefers
 * IPAddress.
 */
#include "spooler/tcp_ports.h"

#include <arpa/inet.h>

#include "base/base.h"
#include "spooler/monitors.h"
#include "spooler/print_registry.h"

namespace vwin::spooler {
namespace {

std::u16string ports_key() {
  return keys::monitor(kTcpPortMonitor) + u"\\Ports";
}
std::u16string port_key(std::u16string_view name) {
  return ports_key() + u"\\" + std::u16string(name);
}

bool is_ipv4_address(std::u16string_view host) {
  in_addr address{};
  return inet_pton(AF_INET, to_utf8(host).c_str(), &address) == 1;
}

}  // namespace

std::vector<std::u16string> tcp_port_names() {
  return subkeys_of(ports_key());
}

std::optional<TcpPortRecord> find_tcp_port(std::u16string_view name) {
  // An empty name matches no port and reads no subkeys.
  if (name.empty()) return std::nullopt;
  // The key's own spelling becomes the record's name, so a lookup in any case returns the casing
  // that is stored.
  for (const auto& key_name : tcp_port_names()) {
    if (!iequals(key_name, name)) continue;
    const std::u16string key = port_key(key_name);
    TcpPortRecord port;
    port.name = key_name;
    // The fallbacks for absent values equal the TcpPortRecord member defaults (protocol 1, port
    // 9100, SNMP index 1), so a sparse key reads back like a default-constructed record.
    port.protocol = read_number(key, u"Protocol", 1);
    port.host = read_text(key, u"IPAddress");
    // HostName is read only when IPAddress is empty or absent.
    if (port.host.empty()) port.host = read_text(key, u"HostName");
    port.port_number = read_number(key, u"PortNumber", 9100);
    port.queue = read_text(key, u"Queue");
    port.double_spool = read_number(key, u"Double Spool");
    port.snmp_community = read_text(key, u"SNMP Community");
    port.snmp_enabled = read_number(key, u"SNMP Enabled");
    port.snmp_device_index = read_number(key, u"SNMP Index", 1);
    return port;
  }
  return std::nullopt;
}

LONG save_tcp_port(const TcpPortRecord& port) {
  const std::u16string key = port_key(port.name);
  const bool address = is_ipv4_address(port.host);
  RegistryBatch batch;
  batch.set_number(key, u"Protocol", port.protocol);
  // Version and HWAddress are written with fixed values, and find_tcp_port never reads them back.
  batch.set_number(key, u"Version", 1);
  // Only one of HostName and IPAddress carries the host and the other is written empty. Otherwise,
  // when a host name replaces an address, the old IPAddress would still win on the next read.
  batch.set_text(key, u"HostName", address ? u"" : port.host);
  batch.set_text(key, u"IPAddress", address ? port.host : u"");
  batch.set_text(key, u"HWAddress", u"");
  batch.set_number(key, u"PortNumber", port.port_number);
  batch.set_text(key, u"Queue", port.queue);
  batch.set_number(key, u"Double Spool", port.double_spool);
  batch.set_text(key, u"SNMP Community", port.snmp_community);
  batch.set_number(key, u"SNMP Enabled", port.snmp_enabled);
  batch.set_number(key, u"SNMP Index", port.snmp_device_index);
  return batch.apply();
}

LONG remove_tcp_port(std::u16string_view name) {
  RegistryBatch batch;
  // The whole port key goes. The name is used as given, without the case-insensitive search that
  // find_tcp_port does.
  batch.remove_key(port_key(name));
  return batch.apply();
}

}  // namespace vwin::spooler
