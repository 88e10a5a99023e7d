/*
 * Wraps the spooler calls that describe a printer. `PrinterHandle` owns a handle from
 * `OpenPrinterW` and closes it when destroyed or assigned over. `read_printer_driver` fetches the
 * printer's level 2 record and its driver's level 3 record with the two-call pattern. It copies
 * every string out of those buffers into a `PrinterDriver`, because the strings point into the
 * buffers and go away with them.
 */
#include "host/driver/printer_driver.h"

#include <utility>

#include "base/base.h"
#include "errhandlingapi.h"
#include "winspool.h"

namespace vwin::host {
namespace {

// The two-call pattern: learn the size, then fill a buffer of that size. Empty on failure.
template <typename Call>
std::vector<BYTE> two_calls(Call call) {
  DWORD needed = 0;
  // The first call has no buffer and only reports the size needed. A zero size, for example from a
  // bad handle, ends the read at once.
  call(nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed, 0);
  // The second call can still fail if the record grew between the two calls; that also yields an
  // empty buffer.
  if (!call(buffer.data(), needed, &needed)) return {};
  return buffer;
}

std::u16string text(const WCHAR* value) {
  return value ? std::u16string(value) : std::u16string();
}

std::vector<std::u16string> split_list(const WCHAR* list) {
  std::vector<std::u16string> items;
  // Reads a list of strings, each ended by a NUL, with an empty string ending the list. For
  // example `a\0bc\0\0` gives {"a", "bc"}. A null pointer gives an empty list.
  for (const WCHAR* item = list; item && *item; item += wlen(item) + 1) items.emplace_back(item);
  return items;
}

std::string failure(const std::string& what) {
  // This must run right after the failing call, before anything else can change the thread's last
  // error.
  return what + " failed (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

std::optional<PrinterHandle> PrinterHandle::open(const std::u16string& name, DWORD access) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<WCHAR*>(name.c_str()), &handle, &defaults)) return std::nullopt;
  return PrinterHandle(handle);
}

PrinterHandle& PrinterHandle::operator=(PrinterHandle&& other) noexcept {
  if (this != &other) {
    // The self-assignment check keeps it from closing the handle it would then take back.
    if (handle_) ClosePrinter(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

PrinterHandle::~PrinterHandle() {
  if (handle_) ClosePrinter(handle_);
}

std::u16string PrinterDriver::folder() const {
  const auto cut = config_file.find_last_of(u'\\');
  // A configuration path without a backslash gives an empty folder.
  return cut == std::u16string::npos ? std::u16string() : config_file.substr(0, cut);
}

PrinterDriverResult read_printer_driver(HANDLE printer) {
  PrinterDriverResult result;
  const auto printer_info = two_calls(
      [&](LPBYTE buffer, DWORD size, LPDWORD needed) { return GetPrinterW(printer, 2, buffer, size, needed); });
  if (printer_info.empty()) {
    result.error = failure("GetPrinter");
    return result;
  }
  const auto driver_info = two_calls([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, 3, buffer, size, needed);
  });
  if (driver_info.empty()) {
    result.error = failure("GetPrinterDriver");
    return result;
  }
  // Each buffer starts with the record, and the record's string pointers point further into the
  // same buffer. These references are valid only while the vectors live, which is why `text`
  // copies each string.
  const auto& p = *reinterpret_cast<const PRINTER_INFO_2W*>(printer_info.data());
  const auto& d = *reinterpret_cast<const DRIVER_INFO_3W*>(driver_info.data());
  result.driver = PrinterDriver{text(p.pPrinterName),         text(p.pPortName), text(d.pName),
                                text(d.pDriverPath),          text(d.pDataFile), text(d.pConfigFile),
                                split_list(d.pDependentFiles)};
  return result;
}

}  // namespace vwin::host
