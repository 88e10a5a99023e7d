// The handles OpenPrinter gives: to the local print server (no name), to a printer, or to a port
// monitor's or a port's configuration (",XcvMonitor <name>", ",XcvPort <name>"). A printer handle may
// carry the document being written through it; closing the handle with a document open discards it.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/base.h"
#include "files/files.h"
#include "winspool.h"

namespace vwin::spooler {

enum class HandleKind { server, printer, xcv_monitor, xcv_port };

struct OpenDocument {
  DWORD job_id = 0;
  UniqueFd data;
  DWORD pages = 0;
  std::uint64_t size = 0;
};

class PrinterHandle : public KernelObject {
 public:
  PrinterHandle(HandleKind kind, std::u16string name, DWORD access, std::u16string datatype)
      : kind_(kind), name_(std::move(name)), access_(access), datatype_(std::move(datatype)) {}
  ~PrinterHandle() override;

  HandleKind kind() const { return kind_; }
  const std::u16string& name() const { return name_; }  // printer, monitor or port name
  DWORD access() const { return access_; }
  bool granted(DWORD rights) const { return (access_ & rights) == rights; }
  const std::u16string& datatype() const { return datatype_; }

  std::mutex document_lock;
  std::optional<OpenDocument> document;

 private:
  HandleKind kind_;
  std::u16string name_;
  DWORD access_;
  std::u16string datatype_;
};

// The object of a handle that must be a printer's; ERROR_INVALID_HANDLE otherwise.
DWORD printer_handle(HANDLE handle, std::shared_ptr<PrinterHandle>& out);

// OpenPrinter's work: ERROR_INVALID_PRINTER_NAME for an unknown name, ERROR_ACCESS_DENIED for rights a
// standard user does not have, ERROR_INVALID_DATATYPE for a default data type no processor takes.
DWORD open_printer(const WCHAR* name, const PRINTER_DEFAULTSW* defaults, HANDLE* handle);
HANDLE new_printer_handle(HandleKind kind, std::u16string name, DWORD access);

// Drops a document that was never ended: its job and files go away.
void discard_document(OpenDocument& document);

}  // namespace vwin::spooler
