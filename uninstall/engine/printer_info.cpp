/*
 * Opens a printer by name with full access and holds its level-2 record in a buffer the object
 * owns. The record's string pointers therefore stay valid as long as the object does.
 */
#include "printer_info.h"

#include <new>

#include "errhandlingapi.h"

OpenedPrinter::OpenedPrinter(const std::string& name) {
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!::OpenPrinterA(const_cast<LPSTR>(name.c_str()), &handle_, &defaults)) handle_ = nullptr;
}

OpenedPrinter::Read OpenedPrinter::ReadInfo() {
  DWORD needed = 0;
  ::GetPrinterA(handle_, 2, nullptr, 0, &needed);
  // A zero size from the query is reported as Failed.
  if (needed == 0) return Read::Failed;
  try {
    buffer_.assign(needed, 0);
  } catch (const std::bad_alloc&) {
    return Read::NoMemory;
  }
  return ::GetPrinterA(handle_, 2, buffer_.data(), needed, &needed) ? Read::Ok : Read::Failed;
}

void OpenedPrinter::Close() {
  // Resetting the handle makes a second Close do nothing, including the destructor's call after an
  // explicit Close.
  if (handle_) ::ClosePrinter(handle_);
  handle_ = nullptr;
}
