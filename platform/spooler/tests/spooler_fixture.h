// Fixture of the spooler tests: a fresh machine, helpers that put files on its disk directly, stage and
// register a driver, add a network port through the standard TCP/IP monitor and a printer, connect a
// local port to a device in machine.ini, and a table runner for conformance cases.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "temp_machine.h"
#include "winspool.h"

namespace vwin::spooler::testing {

inline constexpr DWORD kSentinel = 0xDEADBEEF;

struct Case {
  const char* name;
  std::function<BOOL()> call;
  BOOL result;
  DWORD last_error;  // kSentinel: the call leaves the last error alone
};

// Runs each case with the sentinel last error set before the call.
void run_cases(const std::vector<Case>& cases);

// Closes a printer handle at the end of the scope.
class PrinterHandleCloser {
 public:
  explicit PrinterHandleCloser(HANDLE handle = nullptr) : handle_(handle) {}
  ~PrinterHandleCloser();
  PrinterHandleCloser(const PrinterHandleCloser&) = delete;
  PrinterHandleCloser& operator=(const PrinterHandleCloser&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

class SpoolerTest : public vwin::testing::MachineTest {
 protected:
  explicit SpoolerTest(const vwin::testing::MachineSpec& spec = {}) : MachineTest(spec) {}

  std::filesystem::path disk(std::u16string_view windows_path) const { return machine_.host(windows_path); }
  void put_file(std::u16string_view windows_path, std::string_view content = "MZ") const;
  std::optional<std::string> content_of(std::u16string_view windows_path) const;
  std::optional<std::string> host_content(const std::filesystem::path& file) const;
  bool exists(std::u16string_view windows_path) const;

  std::u16string driver_dir() const;     // C:\Windows\System32\spool\DRIVERS\x64 (w32x86 on x86)
  std::u16string processor_dir() const;  // ...\spool\prtprocs\x64
  std::u16string system_dir() const;

  // Stages the driver's files in the driver folder and registers it (level 3, the local environment).
  void add_driver(const std::u16string& name, const std::vector<std::u16string>& dependent = {});
  // Adds a raw TCP port through XcvDataW "AddPort"; returns the monitor's status.
  DWORD add_tcp_port(const std::u16string& name, const std::u16string& host, DWORD port_number);
  // Adds a printer (level 2) and closes the handle AddPrinter gives; the error, or ERROR_SUCCESS.
  DWORD add_printer(const std::u16string& name, const std::u16string& driver, const std::u16string& port,
                    const std::u16string& processor = u"winprint");
  HANDLE open(const std::u16string& name, DWORD access = PRINTER_ACCESS_USE);

  // Connects a local port to a device ("file:PATH" or "tcp:HOST:PORT") in machine.ini and attaches again.
  void connect_port(const std::string& port, const std::string& device);
  void make_standard_user();
  void stop_spooler();
  void start_spooler();

  // A raw job of `blocks` written in order through a new handle; the job id (0 when refused).
  DWORD print(const std::u16string& printer, const std::vector<std::string>& blocks,
              const WCHAR* output_file = nullptr);
  std::vector<JOB_INFO_1W> jobs_of(HANDLE printer, std::vector<BYTE>& storage);
  PRINTER_INFO_2W info2(HANDLE printer, std::vector<BYTE>& storage);
};

}  // namespace vwin::spooler::testing
