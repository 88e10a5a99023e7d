/*
 * Shared helpers for the spooler tests. run_cases drives a table of calls, checking each call's
 * result and its last error against a sentinel that is set beforehand. SpoolerTest helpers place
 * files on the machine's disk, install a driver, a TCP/IP port or a printer, rewrite machine.ini
 * and reattach the machine, stop and start the spooler service, print a raw job, and read job and
 * printer records with the two-call protocol. The record readers restore the last error on exit,
 * so a case lambda can use them without changing the error that run_cases checks.
 */
#include "spooler_fixture.h"

#include <fstream>
#include <iterator>

#include "machine/machine.h"
#include "winsvc.h"

namespace vwin::spooler::testing {
namespace {

// The helpers that read records leave the last error as the case under test set it.
class LastErrorKeeper {
 public:
  // Captures the last error on construction; the destructor puts it back on every return path,
  // including the early return {} in the readers.
  LastErrorKeeper() : saved_(GetLastError()) {}
  ~LastErrorKeeper() { SetLastError(saved_); }
  // Copying is deleted, so the saved value is restored exactly once.
  LastErrorKeeper(const LastErrorKeeper&) = delete;
  LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;

 private:
  DWORD saved_;
};

}  // namespace

// Sets kSentinel before each call, so a call that leaves the last error alone is seen as
// kSentinel; that is what the success cases expect. EXPECT rather than ASSERT lets every later
// case run, and the cases run in order because they often share state.
void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
}

// Only a non-null handle is closed, so a failed open() that returned nullptr can be wrapped
// safely.
PrinterHandleCloser::~PrinterHandleCloser() {
  if (handle_) ClosePrinter(handle_);
}

// disk() maps the Windows path to a host file; the parent folders are created first, and an
// existing file is overwritten.
void SpoolerTest::put_file(std::u16string_view windows_path, std::string_view content) const {
  const auto path = disk(windows_path);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Returns nullopt when the file cannot be opened; binary mode keeps the bytes exactly as stored.
std::optional<std::string> SpoolerTest::host_content(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> SpoolerTest::content_of(std::u16string_view windows_path) const {
  return host_content(disk(windows_path));
}

bool SpoolerTest::exists(std::u16string_view windows_path) const {
  return std::filesystem::exists(disk(windows_path));
}

std::u16string SpoolerTest::system_dir() const {
  return machine().system_dir();
}
std::u16string SpoolerTest::driver_dir() const {
  // Both folders sit under the system folder's spool folder and end in the native environment's
  // folder name; on the x64 machine that gives ...\spool\prtprocs\x64.
  return system_dir() + u"\\spool\\DRIVERS\\" + machine().native_environment_dir();
}
std::u16string SpoolerTest::processor_dir() const {
  return system_dir() + u"\\spool\\prtprocs\\" + machine().native_environment_dir();
}

// Writes the four fixed driver files and each dependent file into the driver folder, then installs
// the driver at level 3. The dependent list is a multi-string: each name ends in a zero and one
// more zero closes the list, so {"A.DLL", "B.DLL"} becomes "A.DLL\0B.DLL\0\0". The record points
// into list and name, which outlive the call.
void SpoolerTest::add_driver(const std::u16string& name, const std::vector<std::u16string>& dependent) {
  std::u16string list;
  for (const auto& file : {u"UNIDRV.DLL", u"RECEIPT.GPD", u"UNIDRVUI.DLL", u"UNIDRV.HLP"})
    put_file(driver_dir() + u"\\" + file, "driver file");
  for (const auto& file : dependent) {
    put_file(driver_dir() + u"\\" + file, "dependent file");
    list += file + u'\0';
  }
  list += u'\0';
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = const_cast<WCHAR*>(name.c_str());
  info.pDriverPath = const_cast<WCHAR*>(u"UNIDRV.DLL");
  info.pDataFile = const_cast<WCHAR*>(u"RECEIPT.GPD");
  info.pConfigFile = const_cast<WCHAR*>(u"UNIDRVUI.DLL");
  info.pHelpFile = const_cast<WCHAR*>(u"UNIDRV.HLP");
  info.pDependentFiles = list.data();
  // An ASSERT here only returns from this helper; the failure message carries the last error.
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) << GetLastError();
}

// Returns OpenPrinterW's last error if the monitor cannot be opened, XcvDataW's last error if the
// call fails, and otherwise the monitor's status, so ERROR_SUCCESS means the port exists. Unlike
// port_record, it also fills the SNMP community, double spooling and the device index.
DWORD SpoolerTest::add_tcp_port(const std::u16string& name, const std::u16string& host, DWORD port_number) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE xcv = nullptr;
  if (!OpenPrinterW(const_cast<WCHAR*>(u",XcvMonitor Standard TCP/IP Port"), &xcv, &defaults)) return GetLastError();
  PrinterHandleCloser closer(xcv);
  PORT_DATA_1 data{};
  name.copy(data.sztPortName, MAX_PORTNAME_LEN - 1);
  data.dwVersion = 1;
  data.dwProtocol = PROTOCOL_RAWTCP_TYPE;
  data.cbSize = sizeof data;
  host.copy(data.sztHostAddress, MAX_NETWORKNAME_LEN - 1);
  // Copying one character short of the array keeps the terminator from the zeroed record.
  std::u16string(u"public").copy(data.sztSNMPCommunity, MAX_SNMP_COMMUNITY_STR_LEN - 1);
  data.dwDoubleSpool = 1;
  data.dwPortNumber = port_number;
  data.dwSNMPDevIndex = 1;
  BYTE output[260];
  DWORD needed = 0, status = 0;
  if (!XcvDataW(xcv, u"AddPort", reinterpret_cast<PBYTE>(&data), sizeof data, output, sizeof output, &needed, &status))
    return GetLastError();
  return status;
}

// Returns ERROR_SUCCESS or AddPrinterW's last error; the new printer's handle is closed straight
// away.
DWORD SpoolerTest::add_printer(const std::u16string& name, const std::u16string& driver, const std::u16string& port,
                               const std::u16string& processor) {
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<WCHAR*>(name.c_str());
  info.pDriverName = const_cast<WCHAR*>(driver.c_str());
  info.pPortName = const_cast<WCHAR*>(port.c_str());
  info.pPrintProcessor = const_cast<WCHAR*>(processor.c_str());
  HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!handle) return GetLastError();
  ClosePrinter(handle);
  return ERROR_SUCCESS;
}

// Returns nullptr on failure, leaving OpenPrinterW's last error in place.
HANDLE SpoolerTest::open(const std::u16string& name, DWORD access) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  HANDLE handle = nullptr;
  return OpenPrinterW(const_cast<WCHAR*>(name.c_str()), &handle, &defaults) ? handle : nullptr;
}

// Copies the current configuration, adds the port-to-device mapping, overwrites machine.ini and
// reattaches, so the change takes effect; make_standard_user follows the same steps.
void SpoolerTest::connect_port(const std::string& port, const std::string& device) {
  MachineConfig config = machine().config();
  config.port_devices[port] = device;
  std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << format_machine_ini(config);
  machine_.reattach(process_bitness());
}

void SpoolerTest::make_standard_user() {
  MachineConfig config = machine().config();
  config.administrator = false;
  std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << format_machine_ini(config);
  machine_.reattach(process_bitness());
}

// Both service operations go through the service control manager; only the control or start call
// itself is asserted.
void SpoolerTest::stop_spooler() {
  SC_HANDLE scm = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = OpenServiceW(scm, u"Spooler", SERVICE_ALL_ACCESS);
  SERVICE_STATUS status{};
  ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
  CloseServiceHandle(service);
  CloseServiceHandle(scm);
}

void SpoolerTest::start_spooler() {
  SC_HANDLE scm = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = OpenServiceW(scm, u"Spooler", SERVICE_ALL_ACCESS);
  ASSERT_TRUE(StartServiceW(service, 0, nullptr));
  CloseServiceHandle(service);
  CloseServiceHandle(scm);
}

// Returns the job id, or 0 if any step fails. The document is named SELFTEST, uses the RAW
// datatype and goes to output_file when one is given. Each block takes a single WritePrinter call,
// a short write counts as failure, and both EndPagePrinter and EndDocPrinter must succeed.
DWORD SpoolerTest::print(const std::u16string& printer, const std::vector<std::string>& blocks,
                         const WCHAR* output_file) {
  PrinterHandleCloser handle(open(printer));
  DOC_INFO_1W document{const_cast<WCHAR*>(u"SELFTEST"), const_cast<WCHAR*>(output_file), const_cast<WCHAR*>(u"RAW")};
  const DWORD job = StartDocPrinterW(handle.get(), 1, reinterpret_cast<LPBYTE>(&document));
  if (!job || !StartPagePrinter(handle.get())) return 0;
  for (const auto& block : blocks) {
    DWORD written = 0;
    if (!WritePrinter(handle.get(), const_cast<char*>(block.data()), static_cast<DWORD>(block.size()), &written) ||
        written != block.size())
      return 0;
  }
  return EndPagePrinter(handle.get()) && EndDocPrinter(handle.get()) ? job : 0;
}

// Reads up to 100 jobs starting from the first, at level 1. The records' strings point into
// storage, so the caller must keep storage alive and unchanged while reading them. The result is
// empty if the second call fails.
std::vector<JOB_INFO_1W> SpoolerTest::jobs_of(HANDLE printer, std::vector<BYTE>& storage) {
  const LastErrorKeeper keeper;
  DWORD needed = 0, returned = 0;
  EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, &returned);
  storage.assign(needed, 0);
  if (!EnumJobsW(printer, 0, 100, 1, storage.data(), needed, &needed, &returned)) return {};
  const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(storage.data());
  return {jobs, jobs + returned};
}

// Returns a copy of the level-2 record whose string pointers point into storage, or a zeroed
// record on failure. Passing the same storage again replaces those strings, so an earlier record's
// pointers no longer refer to its own data.
PRINTER_INFO_2W SpoolerTest::info2(HANDLE printer, std::vector<BYTE>& storage) {
  const LastErrorKeeper keeper;
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  storage.assign(needed, 0);
  if (!GetPrinterW(printer, 2, storage.data(), needed, &needed)) return {};
  return *reinterpret_cast<const PRINTER_INFO_2W*>(storage.data());
}

}  // namespace vwin::spooler::testing
