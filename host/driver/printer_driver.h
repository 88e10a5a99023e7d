// A printer as the host finds it through the spooler: the printer's record (GetPrinter level 2) and its
// driver's files (GetPrinterDriver level 3, full paths in the driver folder).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "windef.h"

namespace vwin::host {

// An open printer handle, closed when the object goes.
class PrinterHandle {
 public:
  // Opens with the access asked for; nullopt with the last error set when the spooler refuses.
  static std::optional<PrinterHandle> open(const std::u16string& name, DWORD access);
  PrinterHandle(PrinterHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  PrinterHandle& operator=(PrinterHandle&& other) noexcept;
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;
  ~PrinterHandle();
  HANDLE get() const { return handle_; }

 private:
  explicit PrinterHandle(HANDLE handle) : handle_(handle) {}
  HANDLE handle_ = nullptr;
};

struct PrinterDriver {
  std::u16string printer;
  std::u16string port;
  std::u16string driver;
  std::u16string driver_file;
  std::u16string data_file;
  std::u16string config_file;
  std::vector<std::u16string> dependent_files;

  // The folder the driver's files lie in (the folder of the configuration file).
  std::u16string folder() const;
};

struct PrinterDriverResult {
  std::optional<PrinterDriver> driver;
  std::string error;
};

PrinterDriverResult read_printer_driver(HANDLE printer);

}  // namespace vwin::host
