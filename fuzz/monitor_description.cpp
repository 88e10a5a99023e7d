// Port monitor descriptions: the text block inside a monitor's DLL file (or its ".ports" file beside
// it), and the ports the spooler then lists for the monitor.
#include "spooler/monitor_description.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_machine.h"
#include "machine/machine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vwin::fuzz::attach_fuzz_machine();  // PortsFromKey lines name registry keys of the machine
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string dll = u"C:\\Windows\\System32\\fuzzmon.dll";
  vwin::fuzz::write_machine_file(dll, bytes);
  const auto description = vwin::spooler::read_monitor_description(*vwin::host_path(dll, vwin::PathLimit::none));
  if (description) vwin::spooler::described_ports(*description);
  vwin::spooler::described_ports(vwin::spooler::parse_monitor_description(bytes));
  return 0;
}
