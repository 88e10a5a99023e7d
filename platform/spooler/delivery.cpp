/*
 * Routes a finished job's spooled bytes to their destination and returns a DWORD error;
 * ERROR_SUCCESS means delivered. deliver_job finds the data file in the spool folder. It either
 * replaces the document's output file or tries the printer's ports in order. For each port,
 * send_to_port uses a raw TCP connection for a standard TCP/IP port, refuses FILE:, or looks up
 * the port's device in the machine configuration. send_to_device then parses the "file:" and
 * "tcp:" forms.
 */
#include "spooler/delivery.h"

#include <string>

#include "base/base.h"
#include "machine/machine.h"
#include "spooler/device_io.h"
#include "spooler/tcp_ports.h"
#include "winspool.h"

namespace vwin::spooler {
namespace {

std::string upper_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

DWORD send_to_port(std::u16string_view port, const std::filesystem::path& data, const DeliveryTimeouts& timeouts) {
  if (auto tcp = find_tcp_port(port)) {
    // The range is checked before narrowing to uint16_t, so a port number of 70000 is refused
    // rather than wrapped.
    if (tcp->protocol != PROTOCOL_RAWTCP_TYPE || tcp->port_number == 0 || tcp->port_number > 65535)
      return ERROR_NOT_SUPPORTED;
    return send_file_over_tcp(to_utf8(tcp->host), static_cast<std::uint16_t>(tcp->port_number), data, timeouts);
  }
  if (iequals(port, u"FILE:")) return ERROR_INVALID_NAME;
  const auto& devices = machine().config().port_devices;
  // The lookup uses the uppercased name, so "lpt1:" and "LPT1:" search for the same key.
  auto device = devices.find(upper_ascii(to_utf8(port)));
  return device == devices.end() ? ERROR_NOT_READY : send_to_device(device->second, data, timeouts);
}

}  // namespace

DWORD send_to_device(const std::string& device, const std::filesystem::path& data, const DeliveryTimeouts& timeouts) {
  // rfind at position 0 is a prefix test: "file:/tmp/out.prn" appends to "/tmp/out.prn".
  if (device.rfind("file:", 0) == 0) return copy_file_to(data, device.substr(5), FileMode::append);
  if (device.rfind("tcp:", 0) == 0) {
    const std::string address = device.substr(4);
    // The last colon splits host from port: "tcp:printer.local:9100" gives host "printer.local"
    // and port 9100. A non-numeric port parses as 0 and is refused.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) return ERROR_BAD_NETPATH;
    const unsigned long port = std::strtoul(address.c_str() + colon + 1, nullptr, 10);
    if (port == 0 || port > 65535) return ERROR_BAD_NETPATH;
    return send_file_over_tcp(address.substr(0, colon), static_cast<std::uint16_t>(port), data, timeouts);
  }
  return ERROR_NOT_READY;
}

DWORD deliver_job(const JobRecord& job, const PrinterRecord& printer) {
  auto folder = spool_folder();
  if (!folder) return ERROR_PATH_NOT_FOUND;
  const std::filesystem::path data = job_data_file(*folder, job.id);
  if (!job.output_file.empty()) return copy_file_to(data, job.output_file, FileMode::replace);
  const DeliveryTimeouts timeouts{printer.device_not_selected_timeout, printer.transmission_retry_timeout};
  // Starts as ERROR_NOT_READY so a printer with no ports reports offline. Otherwise the last
  // port's error is returned.
  DWORD error = ERROR_NOT_READY;
  for (const auto& port : ports_of(printer)) {  // a pool: the first port that takes it
    error = send_to_port(port, data, timeouts);
    if (error == ERROR_SUCCESS) break;
  }
  return error;
}

}  // namespace vwin::spooler
