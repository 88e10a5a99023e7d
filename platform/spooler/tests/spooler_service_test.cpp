// The spooler as a service: stopped, it refuses every call; started again, it serves them. While it runs
// it keeps its port monitors' and print processors' DLLs loaded, so they cannot be overwritten.
#include "fileapi.h"
#include "spooler_fixture.h"
#include "winreg.h"

namespace vwin::spooler::testing {
namespace {

// The constructor builds a printer on LPT1: and registers a port monitor and a print processor
// from v1 DLLs. It also stages v2 copies under C:\package, which the copy helpers use to test
// whether the installed DLL can be overwritten.
class SpoolerServiceTest : public SpoolerTest {
 protected:
  SpoolerServiceTest() {
    add_driver(u"Receipt Driver");
    add_printer(u"Receipt", u"Receipt Driver", u"LPT1:");
    // The v1 files are written before AddMonitorW and AddPrintProcessorW run, so the names being
    // registered already refer to files on disk.
    put_file(system_dir() + u"\\KVPORT.DLL", "monitor v1");
    put_file(processor_dir() + u"\\VTPROC.DLL", "processor v1");
    put_file(u"C:\\package\\KVPORT.DLL", "monitor v2");
    put_file(u"C:\\package\\VTPROC.DLL", "processor v2");
    // The fields are the name, a null environment and the DLL file name.
    MONITOR_INFO_2W monitor{const_cast<WCHAR*>(u"Veltran Serial Port"), nullptr, const_cast<WCHAR*>(u"KVPORT.DLL")};
    AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor));
    AddPrintProcessorW(nullptr, nullptr, const_cast<WCHAR*>(u"VTPROC.DLL"), const_cast<WCHAR*>(u"VtPrint"));
  }
  // The FALSE argument lets the copy replace an existing file. Success or ERROR_SHARING_VIOLATION
  // therefore shows only whether the spooler holds the DLL.
  BOOL copy_monitor() { return CopyFileW(u"C:\\package\\KVPORT.DLL", (system_dir() + u"\\KVPORT.DLL").c_str(), FALSE); }
  BOOL copy_processor() {
    return CopyFileW(u"C:\\package\\VTPROC.DLL", (processor_dir() + u"\\VTPROC.DLL").c_str(), FALSE);
  }
};

// A document is opened before the stop so that handle-based calls such as WritePrinter have a job
// to act on, both while refused and after the restart.
TEST_F(SpoolerServiceTest, StoppedSpoolerRefusesCallsAndRestartedOneServesThem) {
  PrinterHandleCloser printer(open(u"Receipt"));
  DOC_INFO_1W raw{const_cast<WCHAR*>(u"SELFTEST"), nullptr, nullptr};
  ASSERT_NE(StartDocPrinterW(printer.get(), 1, reinterpret_cast<LPBYTE>(&raw)), 0u);
  stop_spooler();
  DWORD needed = 0, returned = 0, written = 0;
  HANDLE handle = nullptr;
  // Form sizes are in thousandths of a millimetre, so this is an 80 mm by 297 mm page, and the
  // imageable area covers all of it.
  FORM_INFO_1W form{FORM_USER, const_cast<WCHAR*>(u"Custom Paper-PageWvx3364"), {80000, 297000}, {0, 0, 80000, 297000}};
  char bytes[] = "x";
  const DWORD unavailable = RPC_S_SERVER_UNAVAILABLE;
  // The cases mix calls that need no handle with calls on the handle opened before the stop. Both
  // kinds must fail with RPC_S_SERVER_UNAVAILABLE.
  std::vector<Case> refused = {
      {"EnumPrinters", [&] { return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned); },
       FALSE, unavailable},
      {"OpenPrinter", [&] { return OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &handle, nullptr); }, FALSE,
       unavailable},
      {"GetPrinterDriverDirectory",
       [&] { return GetPrinterDriverDirectoryA(nullptr, nullptr, 1, nullptr, 0, &needed); }, FALSE, unavailable},
      {"EnumMonitors", [&] { return EnumMonitorsW(nullptr, 1, nullptr, 0, &needed, &returned); }, FALSE, unavailable},
      {"AddForm", [&] { return AddFormW(printer.get(), 1, reinterpret_cast<LPBYTE>(&form)); }, FALSE, unavailable},
      {"WritePrinter", [&] { return WritePrinter(printer.get(), bytes, 1, &written); }, FALSE, unavailable},
      {"DeleteMonitor", [&] { return DeleteMonitorA(nullptr, nullptr, const_cast<char*>("Veltran Serial Port")); },
       FALSE, unavailable},
  };
  run_cases(refused);
  start_spooler();
  // EnumPrintersA with no buffer reports ERROR_INSUFFICIENT_BUFFER, which is the ordinary size
  // query and shows that calls are served again. WritePrinter and AddForm succeed on the handle
  // from before the stop, and kSentinel requires that they leave the last error alone.
  // DeleteMonitor succeeding shows that the refused attempt did not remove the monitor.
  run_cases({
      {"EnumPrinters", [&] { return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned); },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"WritePrinter", [&] { return WritePrinter(printer.get(), bytes, 1, &written); }, TRUE, kSentinel},
      {"AddForm", [&] { return AddFormW(printer.get(), 1, reinterpret_cast<LPBYTE>(&form)); }, TRUE, kSentinel},
      {"DeleteMonitor", [&] { return DeleteMonitorA(nullptr, nullptr, const_cast<char*>("Veltran Serial Port")); },
       TRUE, kSentinel},
  });
}

TEST_F(SpoolerServiceTest, RunningSpoolerHoldsItsDlls) {
  run_cases({
      {"monitor while running", [&] { return copy_monitor(); }, FALSE, ERROR_SHARING_VIOLATION},
      {"processor while running", [&] { return copy_processor(); }, FALSE, ERROR_SHARING_VIOLATION},
  });
  // Stopping the spooler releases both DLLs, so both copies must now succeed.
  stop_spooler();
  run_cases({
      {"monitor while stopped", [&] { return copy_monitor(); }, TRUE, kSentinel},
      {"processor while stopped", [&] { return copy_processor(); }, TRUE, kSentinel},
  });
  start_spooler();
  // After the start the newly copied v2 DLLs are loaded and held again.
  run_cases({
      {"monitor after the start", [&] { return copy_monitor(); }, FALSE, ERROR_SHARING_VIOLATION},
      {"processor after the start", [&] { return copy_processor(); }, FALSE, ERROR_SHARING_VIOLATION},
  });
  // This confirms that the copy made while the spooler was stopped really replaced the v1 monitor
  // file.
  EXPECT_EQ(content_of(system_dir() + u"\\KVPORT.DLL"), "monitor v2");
}

// The setup program's update: a renamed DLL named by the monitor's "Driver" value is what the
// restarted spooler loads.
TEST_F(SpoolerServiceTest, RestartLoadsTheDllTheRegistryNames) {
  // The renamed DLL must exist before the registry names it, because the restart reads the name
  // afresh.
  put_file(system_dir() + u"\\nKVPORT.DLL", "monitor v2");
  HKEY key = nullptr;
  // KEY_WOW64_64KEY opens the 64-bit registry view, so the key is found whatever the bitness of
  // the process.
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Veltran Serial Port", 0,
                    KEY_SET_VALUE | KEY_WOW64_64KEY, &key),
      ERROR_SUCCESS);
  const std::u16string renamed = u"nKVPORT.DLL";
  // The size is in bytes and includes the terminator: 11 characters plus 1, times 2, gives 24.
  RegSetValueExW(key, u"Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(renamed.c_str()),
                 static_cast<DWORD>((renamed.size() + 1) * 2));
  RegCloseKey(key);
  // The stop and start pair makes the spooler read the "Driver" value again and load the file it
  // now names.
  stop_spooler();
  start_spooler();
  // Setting the sentinel ensures that the error checked below comes from these copies and not from
  // an earlier call.
  SetLastError(kSentinel);
  EXPECT_TRUE(copy_monitor());  // the old DLL is no longer loaded
  // The renamed DLL is the one now held, so overwriting it fails with a sharing violation.
  EXPECT_FALSE(CopyFileW(u"C:\\package\\KVPORT.DLL", (system_dir() + u"\\nKVPORT.DLL").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

}  // namespace
}  // namespace vwin::spooler::testing
