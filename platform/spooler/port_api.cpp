// EnumPorts and DeletePort, A and W.
#include "base/base.h"
#include "spooler/info_packer.h"
#include "spooler/info_types.h"
#include "spooler/port_removal.h"
#include "spooler/ports.h"
#include "spooler/spooler_call.h"

namespace vwin::spooler {
namespace {

// Picks the layout at compile time. Level-2 records have pMonitorName and get the name, monitor,
// description and type. Level-1 records get only pName. The packer supplies each string's pointer.
template <typename Info, typename Char>
void fill_port(Info& out, InfoPacker<Char>& packer, const PortRecord& port) {
  if constexpr (requires { out.pMonitorName; }) {
    out.pPortName = packer.text(port.name);
    out.pMonitorName = packer.text(port.monitor);
    out.pDescription = packer.text(port.description);
    out.fPortType = port.type;
  } else {
    out.pName = packer.text(port.name);
  }
}

// Reserves one Info record per port through the packer, then fills them in list order.
// pack_enumeration is given the port count and handles the caller's size, needed and returned
// values.
template <typename Char, typename Info>
DWORD pack_ports(const std::vector<PortRecord>& ports, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
  return pack_enumeration<Char>(buffer, size, needed, returned, ports.size(), [&](InfoPacker<Char>& packer) {
    Info* records = packer.template records<Info>(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) fill_port(records[i], packer, ports[i]);
  });
}

// The server name is checked before the level, so a bad server fails even at an unknown level.
// Only levels 1 and 2 are served. Each call reads the port list fresh.
template <typename Char>
DWORD enum_ports(const WCHAR* server, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  using T = InfoTypes<Char>;
  if (level == 1) return pack_ports<Char, typename T::PortInfo1>(list_ports(), buffer, size, needed, returned);
  if (level == 2) return pack_ports<Char, typename T::PortInfo2>(list_ports(), buffer, size, needed, returned);
  return ERROR_INVALID_LEVEL;
}

// The administrator check comes before any lookup, so a standard user gets ERROR_ACCESS_DENIED
// even for a port that does not exist.
DWORD delete_port(const WCHAR* server, const WCHAR* name) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  return remove_port(wview(name));
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

// Only the server name is widened. enum_ports<char> writes char strings into the caller's buffer,
// and run_call turns the lambda's error code into the BOOL result.
BOOL WINAPI EnumPortsA(LPSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  const WideArg server(pName);
  return run_call([&] { return enum_ports<char>(server.get(), Level, pPort, cbBuf, pcbNeeded, pcReturned); });
}

BOOL WINAPI EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return run_call([&] { return enum_ports<WCHAR>(pName, Level, pPort, cbBuf, pcbNeeded, pcReturned); });
}

// The window handle is not used. Both names are widened before the shared wide path runs.
BOOL WINAPI DeletePortA(LPSTR pName, HWND, LPSTR pPortName) {
  const WideArg server(pName), port(pPortName);
  return run_call([&] { return delete_port(server.get(), port.get()); });
}

BOOL WINAPI DeletePortW(LPWSTR pName, HWND, LPWSTR pPortName) {
  return run_call([&] { return delete_port(pName, pPortName); });
}

}  // extern "C"
