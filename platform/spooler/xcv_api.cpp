// XcvDataW: the configuration calls of the standard TCP/IP port monitor, "AddPort" with a version-1 port
// record and "DeletePort" with a version-1 delete record, on a handle from
// OpenPrinter(",XcvMonitor Standard TCP/IP Port") with SERVER_ACCESS_ADMINISTER. The call returns TRUE once
// the monitor has the command; the monitor's own result is *pdwStatus.
#include <cstring>

#include "base/base.h"
#include "spooler/monitors.h"
#include "spooler/port_removal.h"
#include "spooler/printer_handles.h"
#include "spooler/spooler_call.h"

namespace vwin::spooler {
namespace {

// A fixed-size text field: up to its first NUL or its end.
std::u16string field(const WCHAR* text, std::size_t capacity) {
  std::size_t length = 0;
  while (length < capacity && text[length]) ++length;
  return std::u16string(text, length);
}

DWORD add_port(const BYTE* input, DWORD size) {
  if (!input || size < sizeof(PORT_DATA_1)) return ERROR_INVALID_PARAMETER;
  PORT_DATA_1 data;
  std::memcpy(&data, input, sizeof data);
  if (data.dwVersion != 1) return ERROR_INVALID_LEVEL;
  TcpPortRecord port;
  port.name = field(data.sztPortName, MAX_PORTNAME_LEN);
  port.protocol = data.dwProtocol;
  port.host = field(data.sztHostAddress, MAX_NETWORKNAME_LEN);
  port.port_number = data.dwPortNumber ? data.dwPortNumber : 9100;
  port.queue = field(data.sztQueue, MAX_QUEUENAME_LEN);
  port.double_spool = data.dwDoubleSpool;
  port.snmp_community = field(data.sztSNMPCommunity, MAX_SNMP_COMMUNITY_STR_LEN);
  port.snmp_enabled = data.dwSNMPEnabled;
  port.snmp_device_index = data.dwSNMPDevIndex;
  return create_tcp_port(port);
}

DWORD delete_port(const BYTE* input, DWORD size) {
  if (!input || size < sizeof(DELETE_PORT_DATA_1)) return ERROR_INVALID_PARAMETER;
  DELETE_PORT_DATA_1 data;
  std::memcpy(&data, input, sizeof data);
  if (data.dwVersion != 1) return ERROR_INVALID_LEVEL;
  return remove_port(field(data.psztPortName, MAX_PORTNAME_LEN));
}

DWORD monitor_command(const PrinterHandle& handle, std::u16string_view command, const BYTE* input, DWORD size) {
  if (!iequals(handle.name(), kTcpPortMonitor)) return ERROR_NOT_SUPPORTED;
  if (command == u"AddPort") return add_port(input, size);
  if (command == u"DeletePort") return delete_port(input, size);
  return ERROR_INVALID_PARAMETER;
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" BOOL WINAPI XcvDataW(HANDLE hXcv, LPCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData, PBYTE, DWORD,
                                PDWORD pcbOutputNeeded, PDWORD pdwStatus) {
  return run_call([&]() -> DWORD {
    auto handle = std::dynamic_pointer_cast<PrinterHandle>(handles::lookup(hXcv));
    if (!handle || (handle->kind() != HandleKind::xcv_monitor && handle->kind() != HandleKind::xcv_port))
      return ERROR_INVALID_HANDLE;
    if (!pszDataName || !pcbOutputNeeded || !pdwStatus) return RPC_X_NULL_REF_POINTER;
    if (!handle->granted(SERVER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
    *pcbOutputNeeded = 0;
    *pdwStatus = handle->kind() == HandleKind::xcv_monitor
                     ? monitor_command(*handle, wview(pszDataName), pInputData, cbInputData)
                     : ERROR_NOT_SUPPORTED;
    return ERROR_SUCCESS;
  });
}
