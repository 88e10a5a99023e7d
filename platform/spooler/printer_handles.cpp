/*
 * Opens and looks up the spooler's handles. A name resolves to the server when empty, to a monitor
 * or port after the ",XcvMonitor " or ",XcvPort " prefix, and otherwise to a printer. The desired
 * access is mapped to concrete rights before the handle object enters the handle table.
 * printer_handle accepts only printer-kind objects. A handle that still holds a document discards
 * it when destroyed, deleting the document's job under the spooler lock.
 */
#include "spooler/printer_handles.h"

#include "base/base.h"
#include "spooler/jobs.h"
#include "spooler/ports.h"
#include "spooler/printers.h"
#include "spooler/processors.h"
#include "spooler/spooler_call.h"
#include "spooler/spooler_lock.h"

namespace vwin::spooler {
namespace {

constexpr std::u16string_view kXcvMonitor = u",XcvMonitor ";
constexpr std::u16string_view kXcvPort = u",XcvPort ";
constexpr DWORD kGenericRead = 0x80000000UL, kGenericWrite = 0x40000000UL, kGenericExecute = 0x20000000UL,
                kGenericAll = 0x10000000UL, kMaximumAllowed = 0x02000000UL;
constexpr DWORD kWriteDac = 0x00040000UL, kWriteOwner = 0x00080000UL;

struct RightsMap {
  DWORD none, read, write, execute, all, administer;
};

constexpr RightsMap kServerRights = {SERVER_ACCESS_ENUMERATE, SERVER_READ,       SERVER_WRITE,
                                     SERVER_EXECUTE,          SERVER_ALL_ACCESS, SERVER_ACCESS_ADMINISTER};
constexpr RightsMap kPrinterRights = {PRINTER_ACCESS_USE, PRINTER_READ,       PRINTER_WRITE,
                                      PRINTER_EXECUTE,    PRINTER_ALL_ACCESS, PRINTER_ACCESS_ADMINISTER};

// The rights granted for `desired`, generic rights mapped; false when a standard user asks to administer,
// delete or change security.
bool grant(HandleKind kind, DWORD desired, DWORD& granted) {
  const RightsMap& map = kind == HandleKind::printer ? kPrinterRights : kServerRights;
  const bool administrator = user_is_administrator();
  // Generic and maximum-allowed bits are removed, while specific and standard rights pass through
  // as requested.
  DWORD rights = desired & ~(kGenericRead | kGenericWrite | kGenericExecute | kGenericAll | kMaximumAllowed);
  if (desired & kGenericRead) rights |= map.read;
  if (desired & kGenericWrite) rights |= map.write;
  if (desired & kGenericExecute) rights |= map.execute;
  if (desired & kGenericAll) rights |= map.all;
  // MAXIMUM_ALLOWED grants all access to administrators and read access to everyone else.
  if (desired & kMaximumAllowed) rights |= administrator ? map.all : map.read;
  // A request for nothing gets the basic right, for example PRINTER_ACCESS_USE on a printer.
  if (rights == 0) rights = map.none;
  // For example, a standard user asking GENERIC_ALL on a printer maps to PRINTER_ALL_ACCESS, which
  // includes administer, so the request is refused.
  if (!administrator && (rights & (map.administer | DELETE | kWriteDac | kWriteOwner))) return false;
  granted = rights;
  return true;
}

// The kind and the registered name of the object a printer name stands for; false when there is none.
bool resolve_name(std::u16string_view name, HandleKind& kind, std::u16string& object) {
  if (name.empty()) {
    kind = HandleKind::server;
    return true;
  }
  if (name.starts_with(kXcvMonitor)) {
    // The handle keeps the registered spelling of the name, not the caller's. kind is set even
    // when the lookup fails.
    auto monitor = find_monitor(name.substr(kXcvMonitor.size()));
    kind = HandleKind::xcv_monitor;
    if (monitor) object = monitor->name;
    return monitor.has_value();
  }
  if (name.starts_with(kXcvPort)) {
    auto port = find_port(name.substr(kXcvPort.size()));
    kind = HandleKind::xcv_port;
    if (port) object = port->name;
    return port.has_value();
  }
  auto printer = find_printer(name);
  kind = HandleKind::printer;
  if (printer) object = printer->name;
  return printer.has_value();
}

}  // namespace

PrinterHandle::~PrinterHandle() {
  if (document) discard_document(*document);
}

DWORD printer_handle(HANDLE handle, std::shared_ptr<PrinterHandle>& out) {
  out = std::dynamic_pointer_cast<PrinterHandle>(handles::lookup(handle));
  // A live handle of another kind, such as the server, also reports ERROR_INVALID_HANDLE.
  return out && out->kind() == HandleKind::printer ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

HANDLE new_printer_handle(HandleKind kind, std::u16string name, DWORD access) {
  return handles::insert(std::make_shared<PrinterHandle>(kind, std::move(name), access, std::u16string()));
}

DWORD open_printer(const WCHAR* name, const PRINTER_DEFAULTSW* defaults, HANDLE* handle) {
  // A null out-pointer fails before the name is looked at.
  if (!handle) return RPC_X_NULL_REF_POINTER;
  *handle = nullptr;
  const std::u16string datatype = defaults && defaults->pDatatype ? std::u16string(defaults->pDatatype) : u"";
  HandleKind kind = HandleKind::printer;
  std::u16string object;
  if (!resolve_name(wview(name), kind, object)) return ERROR_INVALID_PRINTER_NAME;
  if (!datatype.empty() && !processor_accepts(datatype)) return ERROR_INVALID_DATATYPE;
  DWORD access = 0;
  // Without defaults the desired access is zero and becomes the basic right.
  if (!grant(kind, defaults ? defaults->DesiredAccess : 0, access)) return ERROR_ACCESS_DENIED;
  *handle = handles::insert(std::make_shared<PrinterHandle>(kind, std::move(object), access, datatype));
  return ERROR_SUCCESS;
}

void discard_document(OpenDocument& document) {
  // The document data is released before the lock is taken. The job is deleted only if the lock is
  // obtained.
  document.data.reset();
  SpoolerLock lock;
  if (lock.error() == ERROR_SUCCESS) delete_job(document.job_id);
}

}  // namespace vwin::spooler
